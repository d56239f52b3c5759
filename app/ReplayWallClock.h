#pragma once
// The wall clock of a recorded or replayed run. Recording, it reads the
// system clock and keeps every reading, in order; replaying, it hands the
// kept readings back in the same order (the game reads the clock at the
// same points of a run that plays the same), then keeps the last one.
// Both sides use one fixed-offset zone, the system's offset when the
// recording began, so local dates read the same on any machine.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/WallClock.h"

namespace app {

class ReplayWallClock final : public eng::WallClock {
public:
    // Recording into `readings`, which must outlive the clock.
    explicit ReplayWallClock(std::vector<std::int64_t>& readings);
    // Replaying `readings` in the zone given by the recording.
    ReplayWallClock(const std::vector<std::int64_t>& readings, const std::string& zone);

    eng::UtcTime now() const override;
    const eng::TimeZone& zone() const override { return zone_; }

    // The POSIX TZ string of the system zone's offset at `moment`.
    static std::string fixedZoneOf(eng::UtcTime moment);

    // Readings asked for beyond those recorded (a replay that went its own way).
    std::size_t overruns() const { return overruns_; }

private:
    std::vector<std::int64_t>* record_ = nullptr;
    const std::vector<std::int64_t>* replay_ = nullptr;
    mutable std::size_t next_ = 0;
    mutable std::size_t overruns_ = 0;
    eng::TimeZone zone_;
    eng::SystemWallClock system_;
};

}  // namespace app
