/*
 * Seeds the countdown on the first frame, then each tick formats the remaining time into the label
 * before subtracting the frame's delta.
 */
#include "services/ads/RuntimeCounterAD.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/Time.h"

namespace services {

void RuntimeCounterAD::onFirstFrame() { currentRemaining = static_cast<float>(SecDelay); }

void RuntimeCounterAD::onFrameTick() {
    const int minutes = static_cast<int>(std::floor(currentRemaining / 60.0f));
    const int seconds = static_cast<int>(std::floor(currentRemaining - static_cast<float>(minutes) * 60.0f));
    if (eng::ui::Text* label = IntervalShow.get()) label->text = fmt::format("{:02}:{:02}", minutes, seconds);
    const float left = currentRemaining - time().deltaTime();
    // The overshoot is dropped: 0.01 s left minus a 0.016 s frame restarts at the full SecDelay.
    currentRemaining = left <= 0.0f ? static_cast<float>(SecDelay) : left;
}

}  // namespace services
