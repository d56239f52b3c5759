#pragma once
// Steps the engine with a fixed frame time on a fake clock, as fast as the
// machine allows, and reports what ran as one JSON line.
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
}

namespace app {

class HeadlessRunner {
public:
    static constexpr double kFrameSeconds = 1.0 / 60.0;

    explicit HeadlessRunner(eng::Engine& engine) : engine_(engine) {}

    // Runs until `frames` have passed, the engine asks to quit or `done`
    // returns true; `beforeFrame` runs before every step. `step`, when given,
    // steps the engine instead of a kFrameSeconds advance (a replay's own
    // frame lengths). Returns the summary (frames, simulated and wall seconds).
    nlohmann::json run(int frames, const std::function<void()>& beforeFrame = {},
                       const std::function<bool()>& done = {}, const std::function<void()>& step = {});

private:
    eng::Engine& engine_;
};

}  // namespace app
