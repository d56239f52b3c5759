/*
 * Serialises an event record and supplies the real clock.
 */
#include "services/analytics/sdk/EventRecord.h"

#include <chrono>

namespace analytics {

std::string EventRecord::toJsonLine() const {
    nlohmann::json line = {{"time", time}, {"service", service}, {"name", name}, {"fields", fields}};
    if (session) line["session"] = *session;
    // Indent -1 keeps the output on one line, and false leaves non-ASCII text unescaped.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

WallClock systemWallClock() {
    return [] {
        using namespace std::chrono;
        return duration<double>(system_clock::now().time_since_epoch()).count();
    };
}

}  // namespace analytics
