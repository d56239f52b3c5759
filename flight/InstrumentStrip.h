#pragma once
// A raw image whose texture repeats vertically: the flight instruments scroll
// their ladders by moving the UV rectangle's y without bound (value / 50),
// and the UI draws textures clamped, so this draws the visible window of the
// endless strip as up to two pieces of the texture, each within 0..1.
// The UV rectangle's height must be at most 1.
#include "engine/ui/Image.h"

namespace flight {

class InstrumentStrip : public eng::ui::RawImage {
public:
    void draw(eng::ui::UiPainter& painter) override;
};

}  // namespace flight
