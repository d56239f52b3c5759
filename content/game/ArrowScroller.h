#pragma once
// Scrolls the arrow texture of the line renderer on its own object along the
// line, so the course line's chevrons run in the flying direction.
#include "engine/core/Component.h"

namespace content::game {

class ArrowScroller : public eng::Component {
public:
    float tilesPerSecond = 1.2f;

    void onFrameTick() override;
};

}  // namespace content::game
