#pragma once
// A time zone and the local wall-clock reading of a universal moment in it.
// The rules come from the C library (tzset/localtime_r): a zone is named by
// a TZ string, either a zoneinfo name ("Europe/Berlin") or a POSIX rule
// ("CET-1CEST,M3.5.0,M10.5.0/3"), which needs no zone database. The system
// zone is the process's own (its TZ variable, else /etc/localtime).
//
// Reading a named zone points the process's TZ at it for the call and puts
// the old value back afterwards; main thread only, like all game code.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

// 100-nanosecond ticks.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
// A moment in universal time, in ticks since 1970-01-01 00:00 UTC.
using UtcTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

// A reading of the wall clock in one zone.
struct LocalDateTime {
    // The wall-clock time as a tick count from 1970-01-01 00:00 on that wall
    // clock (the moment plus the zone's offset then): differences of two
    // readings are differences of wall-clock time, so a spring-forward night
    // spans 24 wall-clock hours though only 23 pass.
    std::chrono::local_time<Ticks> wall;
    std::int32_t utcOffsetSeconds = 0;
    bool daylightSaving = false;
    UtcTime moment;  // the universal moment read

    int year() const;
    unsigned month() const;  // 1..12
    unsigned day() const;    // 1..31
    int hour() const;
    int minute() const;
    int second() const;
};

class TimeZone {
public:
    static TimeZone system() { return TimeZone(std::nullopt); }
    static TimeZone utc() { return TimeZone(std::string("UTC0")); }
    static TimeZone named(std::string tz) { return TimeZone(std::move(tz)); }

    // The TZ string, empty for the system zone.
    std::string name() const { return tz_.value_or(""); }
    LocalDateTime toLocal(UtcTime moment) const;

private:
    explicit TimeZone(std::optional<std::string> tz) : tz_(std::move(tz)) {}
    std::optional<std::string> tz_;
};

}  // namespace eng
