#pragma once
// A countdown label that repeats for ever: SecDelay seconds of game time,
// written every frame as "mm:ss" (the value before the frame's time is taken
// off), back to SecDelay once it reaches zero. It stands still at time scale
// 0 and triggers nothing.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/Text.h"

namespace services {

class RuntimeCounterAD : public eng::Component {
public:
    eng::Handle<eng::ui::Text> IntervalShow;
    int SecDelay = 60;
    float currentRemaining = 0.0f;

    void onFirstFrame() override;
    void onFrameTick() override;
};

}  // namespace services
