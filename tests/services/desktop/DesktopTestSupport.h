#pragma once
// The program's composition in a test: a headless engine on a fake clock with
// the core systems (input, UI, physics, audio) and the outside services
// installed as GameApp installs them, with a fresh data directory; plus
// frame stepping and pointer taps as a player makes them.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "app/AdOverlay.h"
#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "app/OutsideServices.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "tests/support/TempDir.h"

namespace desktoptest {

constexpr double kFrame = 1.0 / 60.0;

using testsupport::TempDir;

// Options as a headless run of the program gets them, with every load filling.
inline app::Options headlessOptions() {
    app::Options o;
    o.headless = true;
    o.admobFill = 1.0;
    o.maxFill = 1.0;
    return o;
}

class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::setConsoleEnabled(false); }
    void TearDown() override { engine.reset(); }

    // The SDKs alone, as the program installs them; the game's own layer
    // comes with the scenes that carry it.
    void start(const app::Options& options) { start(app::OutsideServices::settingsFrom(options, dir.path())); }
    void start(const app::OutsideServices::Settings& settings) {
        engine.reset();  // one engine at a time: the running one is a process-wide current
        eng::EngineConfig config;
        config.clock = std::make_unique<eng::FakeClock>();
        config.headless = true;
        config.screen = {1280, 720, 1.0f};
        engine = std::make_unique<eng::Engine>(std::move(config));
        app::addCoreSystems(*engine);
        services = &app::OutsideServices::install(*engine, settings);
        overlay = engine->system<app::AdOverlay>();
        input = engine->system<eng::InputSystem>();
    }

    // One frame of the game; `insideFrame` is true only while it runs.
    void frame() {
        insideFrame = true;
        engine->advance(kFrame);
        insideFrame = false;
    }
    void runFor(double seconds) {
        const double end = realNow() + seconds - 1e-9;
        while (realNow() < end) frame();
    }
    // Frames until `done` holds, giving worker threads real time between
    // frames; false after `deadline` of wall time.
    bool runUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(10)) {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    double realNow() const { return engine->time().realtimeSinceStartup(); }

    // A tap (press and release) with the mouse at a screen point, then a frame.
    void tap(eng::Vec2 at) {
        input->pointerDown(eng::InputSystem::kMousePointer, at);
        input->pointerUp(eng::InputSystem::kMousePointer, at);
        frame();
    }

    TempDir dir;
    std::unique_ptr<eng::Engine> engine;
    app::OutsideServices* services = nullptr;
    app::AdOverlay* overlay = nullptr;
    eng::InputSystem* input = nullptr;
    bool insideFrame = false;
    const std::thread::id mainThread = std::this_thread::get_id();
};

}  // namespace desktoptest
