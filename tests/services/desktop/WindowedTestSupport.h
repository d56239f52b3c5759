#pragma once
// The windowed game's composition in a test, on an engine made with
// testsupport::fakeClockConfig(true): a 1280 x 720 window with its renderer,
// input and UI, then the outside services as the windowed program installs
// them, with ads that load at once and last 5 s.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/OutsideServices.h"
#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "tests/services/desktop/DesktopTestSupport.h"

namespace desktoptest {

struct GameWindow {
    eng::Window* window = nullptr;
    eng::Renderer* renderer = nullptr;  // null, with `error` saying why, without a display
    eng::InputSystem* input = nullptr;
    std::string error;
};

inline GameWindow openGameWindow(eng::Engine& engine) {
    GameWindow opened;
    eng::WindowConfig wc;
    wc.width = 1280;
    wc.height = 720;
    wc.vsync = false;
    wc.resizable = false;
    std::string error;
    auto window = eng::Window::open(engine, wc, &error);
    if (!window) {
        opened.error = "no window: " + error;
        return opened;
    }
    opened.window = &engine.addSystem<eng::Window>(std::move(*window));
    auto renderer = eng::Renderer::create(engine, *opened.window, &error);
    if (!renderer) {
        opened.error = "no renderer: " + error;
        return opened;
    }
    opened.renderer = &engine.addSystem<eng::Renderer>(std::move(*renderer));
    opened.input = &engine.addSystem<eng::InputSystem>();
    engine.addSystem<eng::ui::UiSystem>(engine, *opened.input);
    return opened;
}

inline app::OutsideServices& installWindowedServices(eng::Engine& engine, const std::filesystem::path& dataDir) {
    app::Options options = headlessOptions();
    options.headless = false;
    options.admobLatency = 0;
    options.maxLatency = 0;
    options.adDuration = 5;
    app::OutsideServices::Settings settings = app::OutsideServices::settingsFrom(options, dataDir);
    settings.platform.openLinksOnDesktop = false;  // nothing here opens links; keep it so
    return app::OutsideServices::install(engine, settings);
}

// Saves the frame `step` draws under the pictures' folder (to look at), then
// draws it again to read its pixels back.
template <class Step>
eng::Image screenshot(eng::Renderer& renderer, const std::string& name, Step&& step) {
    const std::string path = SKYRACE_ADS_TEST_OUTPUT_DIR "/" + name;
    bool saved = false;
    renderer.requestScreenshot(path, [&](bool ok) { saved = ok; });
    step();
    EXPECT_TRUE(saved) << path;
    renderer.drawFrame();
    return renderer.readPixels();
}

}  // namespace desktoptest
