/*
 * Serves the time in two modes: recording appends each system reading to the caller's list,
 * replaying walks that list with a cursor. The cursor and the overrun count are mutable because
 * now() is const yet uses up a reading.
 */
#include "app/ReplayWallClock.h"

#include <cstdio>
#include <cstdlib>

namespace app {

ReplayWallClock::ReplayWallClock(std::vector<std::int64_t>& readings)
    : record_(&readings), zone_(eng::TimeZone::named(fixedZoneOf(eng::SystemWallClock().now()))) {}

ReplayWallClock::ReplayWallClock(const std::vector<std::int64_t>& readings, const std::string& zone)
    : replay_(&readings), zone_(zone.empty() ? eng::TimeZone::utc() : eng::TimeZone::named(zone)) {}

eng::UtcTime ReplayWallClock::now() const {
    if (record_) {
        const eng::UtcTime t = system_.now();
        record_->push_back(t.time_since_epoch().count());
        return t;
    }
    // With nothing recorded there is no last reading to repeat, so the epoch is returned.
    if (replay_->empty()) {
        ++overruns_;
        return eng::UtcTime{};
    }
    if (next_ >= replay_->size()) {
        ++overruns_;
        return eng::UtcTime(eng::Ticks(replay_->back()));
    }
    return eng::UtcTime(eng::Ticks((*replay_)[next_++]));
}

std::string ReplayWallClock::fixedZoneOf(eng::UtcTime moment) {
    const int offset = eng::TimeZone::system().toLocal(moment).utcOffsetSeconds;
    // POSIX counts west of Greenwich as positive.
    const int west = -offset;
    const int a = std::abs(west);
    char text[32];
    // An offset of 19800 seconds east gives west = -19800 and the text RPL-05:30:00.
    std::snprintf(text, sizeof text, "RPL%c%02d:%02d:%02d", west < 0 ? '-' : '+', a / 3600, (a / 60) % 60, a % 60);
    return text;
}

}  // namespace app
