/*
 * Puts a window and a renderer into the engine, then steps the game once per pass until a quit
 * request or the frame limit. run() looks those systems up, along with the input system, so all
 * three must be in the engine before it starts. Each stepped pass ends in pace(), which sleeps off
 * the unused part of its time.
 */
#include "app/WindowedRunner.h"

#include <chrono>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/WindowInputLink.h"

namespace app {

bool WindowedRunner::attach(eng::Engine& engine, std::string& error, bool gles) {
    eng::WindowConfig config;
    config.gles = gles;
    std::optional<eng::Window> window = eng::Window::open(engine, config, &error);
    if (!window) return false;
    // The renderer below is created on the engine's window, w, because the local one has been
    // moved from.
    eng::Window& w = engine.addSystem<eng::Window>(std::move(*window));
    std::optional<eng::Renderer> renderer = eng::Renderer::create(engine, w, &error);
    if (!renderer) return false;
    engine.addSystem<eng::Renderer>(std::move(*renderer));
    return true;
}

// Pacing reads the machine's clock, not the engine's: a recorded or replayed
// run steps the engine on a clock of its own.
double WindowedRunner::wallSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void WindowedRunner::pace(double frameStart) const {
    const int fps = engine_.time().targetFrameRate();
    if (fps <= 0) return;
    const double budget = 1.0 / fps;
    const double spent = wallSeconds() - frameStart;
    // At 50 fps the budget is 20 ms: a frame that took 12 ms sleeps 8, and one that took 25 gets
    // no sleep, with nothing carried over to the next.
    if (spent < budget) std::this_thread::sleep_for(std::chrono::duration<double>(budget - spent));
}

int WindowedRunner::run() {
    eng::Window* window = engine_.system<eng::Window>();
    eng::Renderer* renderer = engine_.system<eng::Renderer>();
    eng::InputSystem* input = engine_.system<eng::InputSystem>();
    if (!window || !renderer || !input) {
        eng::Log::error("APP: the windowed runner needs a window, a renderer and the input system");
        return 1;
    }
    eng::ui::WindowInputLink link(*window, *input, engine_.screen());
    bool shotDone = settings_.screenshot.empty();
    int frames = 0;
    while (!engine_.quitRequested() && (settings_.frames < 0 || frames < settings_.frames)) {
        const double start = wallSeconds();
        if (window->paused() && settings_.pauseWithoutFocus) {
            // Focus lost: keep reading events (to notice focus coming back) but do not step the game.
            window->pollEvents();
            // Keeps the paused loop from spinning, at about 20 polls a second. These passes do not
            // add to the frame count, so a frame limit waits for focus.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            continue;
        }
        if (settings_.beforeFrame) settings_.beforeFrame();
        if (settings_.step) settings_.step();
        else engine_.frame();
        ++frames;
        if (!shotDone && frames == settings_.screenshotFrame) {
            shotDone = true;
            renderer->requestScreenshot(settings_.screenshot, [this](bool ok) {
                if (!ok) eng::Log::error("APP: could not save the screenshot");
                // Without a frame limit the run ends once the screenshot is reported, saved or
                // not; with one, the limit ends it.
                if (settings_.frames < 0) engine_.requestQuit();
            });
        }
        pace(start);
    }
    return 0;
}

}  // namespace app
