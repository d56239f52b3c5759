/*
 * Reads system time in 100-ns ticks and picks the engine's registered clock, else one shared
 * static created on first use.
 */
#include "engine/core/WallClock.h"

#include "engine/core/Engine.h"

namespace eng {

UtcTime SystemWallClock::now() const {
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}

const WallClock& WallClock::of(Engine& engine) {
    if (const WallClock* clock = engine.service<WallClock>()) return *clock;
    static const SystemWallClock system;
    return system;
}

}  // namespace eng
