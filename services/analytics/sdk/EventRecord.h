#pragma once
// One analytics event as the desktop services record it: when, which service,
// the event's name and its fields; written as one JSON line.
#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>

namespace analytics {

struct EventRecord {
    double time = 0;                     // seconds since the Unix epoch
    std::string service;                 // "firebase", "gameanalytics"
    std::string name;                    // the event name or kind
    nlohmann::json fields = nlohmann::json::object();
    std::optional<int> session;          // Firebase's session number, counted by inactivity

    // One line of JSON, no newline. Text that is not valid UTF-8 is replaced, never thrown on.
    std::string toJsonLine() const;
};

// Seconds since the Unix epoch; injected so tests can fix the time.
using WallClock = std::function<double()>;
WallClock systemWallClock();

}  // namespace analytics
