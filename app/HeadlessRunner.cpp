/*
 * Tests every stop condition before a frame begins, so a run that is already over steps nothing
 * and reports 0 frames.
 */
#include "app/HeadlessRunner.h"

#include <chrono>

#include "engine/core/Engine.h"

namespace app {

nlohmann::json HeadlessRunner::run(int frames, const std::function<void()>& beforeFrame,
                                   const std::function<bool()>& done, const std::function<void()>& step) {
    const auto start = std::chrono::steady_clock::now();
    int ran = 0;
    while (ran < frames && !engine_.quitRequested() && !(done && done())) {
        if (beforeFrame) beforeFrame();
        if (step) step();
        else engine_.advance(kFrameSeconds);
        ++ran;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // frames and wall_seconds cover this call alone, while the other two are the engine's own
    // clocks as they stand at the end.
    return {{"frames", ran},
            {"simulated_seconds", engine_.time().time()},
            {"real_seconds", engine_.time().realtimeSinceStartup()},
            {"wall_seconds", wall}};
}

}  // namespace app
