#pragma once
// A long headless session for leak hunting: the autoplay bot plays the start
// scene's levels in turn, the scene reloaded for each run and a full-screen
// ad shown between runs, until a given amount of game time has passed. Every `every` runs it prints one JSON line
// of counters that must stay flat over a long session: live scene objects
// and components, running waiting routines, pending delayed calls and
// dispatched tasks, and the resident memory of the process.
#include <iosfwd>

#include <nlohmann/json.hpp>

#include "app/AutoplayBot.h"

namespace eng {
class Engine;
}

namespace app {

class SoakRunner {
public:
    SoakRunner(eng::Engine& engine, int startScene, AutoplayBot::Strategy strategy)
        : engine_(engine), startScene_(startScene), strategy_(strategy) {}

    // Returns the process status: 0, or 1 when a run ended without a result.
    int run(double gameSeconds, int every, std::ostream& out);

    nlohmann::json counters() const;
    static long residentKilobytes();  // VmRSS of /proc/self/status; -1 where unreadable

private:
    eng::Engine& engine_;
    int startScene_;
    AutoplayBot::Strategy strategy_;
};

}  // namespace app
