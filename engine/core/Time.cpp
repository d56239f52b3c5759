#include "engine/core/Time.h"

namespace eng {

int PhysicsPacer::ticksFor(double scaledDelta, int cap) {
    accumulator_ += scaledDelta;
    // A small tolerance keeps 50 frames of exactly 0.02 s from losing a step
    // to rounding.
    constexpr double kEpsilon = 1e-9;
    int ticks = 0;
    while (accumulator_ + kEpsilon >= Time::kFixedStep && ticks < cap) {
        accumulator_ -= Time::kFixedStep;
        ++ticks;
    }
    if (ticks == cap && accumulator_ >= Time::kFixedStep) accumulator_ = 0.0;
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    return ticks;
}

}  // namespace eng
