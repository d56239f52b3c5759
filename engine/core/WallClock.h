#pragma once
// Calendar time, beside the steady frame clock (Clock.h): "now" in universal
// time and its reading on the local wall clock of a time zone. Moments are
// counted in 100-ns ticks since the Unix epoch, the finest unit the saved
// state keeps.
//
// The engine holds no wall clock of its own: the composition root or a test
// puts one in the services slot (engine.setService<WallClock>(...)), and
// WallClock::of(engine) falls back to the system's clock and zone when none
// was given. A FakeWallClock has a settable "now" and a zone given as a TZ
// string, so tests can cross midnights, zones and daylight-saving nights.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/TimeZone.h"

namespace eng {

class Engine;

class WallClock {
public:
    virtual ~WallClock() = default;
    virtual UtcTime now() const = 0;
    virtual const TimeZone& zone() const = 0;

    LocalDateTime localNow() const { return zone().toLocal(now()); }
    LocalDateTime toLocal(UtcTime moment) const { return zone().toLocal(moment); }

    // The engine's wall clock, or the system's when none was registered.
    static const WallClock& of(Engine& engine);
};

class SystemWallClock final : public WallClock {
public:
    UtcTime now() const override;
    const TimeZone& zone() const override { return zone_; }

private:
    TimeZone zone_ = TimeZone::system();
};

class FakeWallClock final : public WallClock {
public:
    explicit FakeWallClock(UtcTime start = UtcTime{}, TimeZone zone = TimeZone::utc())
        : now_(start), zone_(std::move(zone)) {}

    UtcTime now() const override { return now_; }
    const TimeZone& zone() const override { return zone_; }

    void set(UtcTime moment) { now_ = moment; }
    void advance(Ticks by) { now_ += by; }
    void setZone(TimeZone zone) { zone_ = std::move(zone); }

private:
    UtcTime now_;
    TimeZone zone_;
};

}  // namespace eng
