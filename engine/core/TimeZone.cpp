/*
 * Converts a universal moment to wall-clock time by asking the C library for the zone's offset at
 * that moment and adding it to the full tick count. The zone is chosen through the process-wide TZ
 * variable, which a scope guard sets and then restores. The calendar getters work from the stored
 * wall time alone and never consult the zone again.
 */
#include "engine/core/TimeZone.h"

#include <cstdlib>
#include <ctime>

namespace eng {

namespace {

// Points TZ at a zone for its lifetime and puts the previous value back.
class ScopedTz {
public:
    explicit ScopedTz(const std::optional<std::string>& tz) : active_(tz.has_value()) {
        if (!active_) return;
        // Copied at once, since setenv may invalidate the pointer getenv returned. An empty old_
        // means TZ was not set, so the destructor unsets it.
        if (const char* old = std::getenv("TZ")) old_ = std::string(old);
        ::setenv("TZ", tz->c_str(), 1);
        ::tzset();
    }
    ~ScopedTz() {
        if (!active_) return;
        if (old_)
            ::setenv("TZ", old_->c_str(), 1);
        else
            ::unsetenv("TZ");
        ::tzset();
    }
    ScopedTz(const ScopedTz&) = delete;
    ScopedTz& operator=(const ScopedTz&) = delete;

private:
    bool active_;
    std::optional<std::string> old_;
};

// Floor, not truncation, keeps times before 1970 on the right day: one second before the epoch is
// 1969-12-31, and timeOfDay gives 23:59:59.
std::chrono::year_month_day civilDay(std::chrono::local_time<Ticks> wall) {
    return std::chrono::year_month_day{std::chrono::floor<std::chrono::days>(wall)};
}

std::chrono::hh_mm_ss<Ticks> timeOfDay(std::chrono::local_time<Ticks> wall) {
    return std::chrono::hh_mm_ss<Ticks>{wall - std::chrono::floor<std::chrono::days>(wall)};
}

}  // namespace

LocalDateTime TimeZone::toLocal(UtcTime moment) const {
    using namespace std::chrono;
    const auto whole = floor<seconds>(moment);
    const std::time_t t = static_cast<std::time_t>(whole.time_since_epoch().count());
    std::tm parts{};
    long offset = 0;
    bool dst = false;
    {
        ScopedTz scope(tz_);
        // If the conversion fails, offset stays 0 and the wall time equals universal time.
        if (::localtime_r(&t, &parts)) {
            offset = parts.tm_gmtoff;
            dst = parts.tm_isdst > 0;
        }
    }
    LocalDateTime local;
    local.moment = moment;
    local.utcOffsetSeconds = static_cast<std::int32_t>(offset);
    local.daylightSaving = dst;
    // Uses the unrounded moment, so fractions survive: 12:00:00.25 with offset 3600 reads
    // 13:00:00.25.
    local.wall = local_time<Ticks>{moment.time_since_epoch() + duration_cast<Ticks>(seconds(offset))};
    return local;
}

int LocalDateTime::year() const { return int(civilDay(wall).year()); }
unsigned LocalDateTime::month() const { return unsigned(civilDay(wall).month()); }
unsigned LocalDateTime::day() const { return unsigned(civilDay(wall).day()); }
int LocalDateTime::hour() const { return int(timeOfDay(wall).hours().count()); }
int LocalDateTime::minute() const { return int(timeOfDay(wall).minutes().count()); }
int LocalDateTime::second() const { return int(timeOfDay(wall).seconds().count()); }

}  // namespace eng
