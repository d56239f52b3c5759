#pragma once
// The windowed game loop: an SDL window with the OpenGL renderer, real time
// from the steady clock, frames paced to the target frame rate, stepping
// paused while the window has lost focus, and an optional screenshot.
#include <functional>
#include <string>

namespace eng {
class Engine;
}

namespace app {

class WindowedRunner {
public:
    struct Settings {
        int frames = -1;  // -1: until the window closes
        std::string screenshot;
        int screenshotFrame = 30;
        std::function<void()> beforeFrame;  // e.g. the autoplay bot's inputs
        std::function<void()> step;         // steps the engine instead of engine.frame() (recording, replay)
        bool pauseWithoutFocus = true;      // false: keep stepping when the window loses focus (a replay)
    };

    // Opens the window and the renderer and adds them to the engine (before
    // any other system, so that SDL events are read first), on an OpenGL ES
    // 3.0 context with `gles`. False, with the reason in `error`, when there
    // is no display or no OpenGL 3.3 (ES 3.0).
    static bool attach(eng::Engine& engine, std::string& error, bool gles = false);

    WindowedRunner(eng::Engine& engine, Settings settings) : engine_(engine), settings_(std::move(settings)) {}
    int run();

private:
    static double wallSeconds();
    void pace(double frameStart) const;

    eng::Engine& engine_;
    Settings settings_;
};

}  // namespace app
