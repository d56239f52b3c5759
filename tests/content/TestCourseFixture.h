#pragma once
// The Test Course in a headless engine on a fake clock, with the systems a
// run needs (input, UI, physics, null audio), and the steps a player takes:
// the tap, pointer presses on HUD widgets, walking the pilot to the plane
// with the walking joystick.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Types.h"

namespace eng {
class PhysicsWorld;
class Renderer;
namespace ui {
class UiElement;
class UiSystem;
}  // namespace ui
}  // namespace eng
namespace play {
class GameManager;
class HUDHandle;
class DreloThirdPersonController;
}  // namespace play

namespace content::test {

class TestCourseFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    TestCourseFixture() : TestCourseFixture(false) {}
    // Windowed: a 1280 x 720 window and the renderer come first (as in the
    // game); without a display `windowError` says why and nothing is built.
    explicit TestCourseFixture(bool windowed, int level = 0);
    ~TestCourseFixture() override;

    void step(double seconds = kFrame) { engine.advance(seconds); }
    void run(double seconds);
    // Steps until `done` holds, at most `seconds`; false on time-out.
    template <class F>
    bool runUntil(double seconds, F&& done) {
        for (double t = 0.0; t < seconds; t += kFrame) {
            if (done()) return true;
            step();
        }
        return done();
    }

    eng::Scene& scene() { return *engine.scenes().activeScene(); }
    eng::SceneObject& find(const std::string& name);
    play::GameManager& gm() const;
    play::HUDHandle& hud() const;
    play::DreloThirdPersonController* pilot() const;
    eng::SceneObject* plane() const;

    // The tap to continue, as the HUD's button runs it.
    void tap();
    // A press and release on a UI element's centre, over two frames.
    void press(const eng::ui::UiElement& element);
    static eng::Vec2 centre(const eng::ui::UiElement& element);
    // Walks the pilot into the plane's trigger with the walking joystick;
    // false if the enter-plane button did not show within `seconds`.
    bool walkToPlane(double seconds = 20.0);
    // Presses the enter-plane button and waits for the flight phase.
    void boardThroughHud();

    // The game's content folder, read once (the same files the game reads).
    static const std::shared_ptr<const ContentLibrary>& library();
    // The Test Course's level, as its file gives it.
    static const LevelData& levelData();

    eng::Engine engine;
    eng::InputSystem* input = nullptr;
    eng::ui::UiSystem* ui = nullptr;
    eng::PhysicsWorld* physics = nullptr;
    eng::Renderer* renderer = nullptr;  // windowed only
    std::string windowError;
};

}  // namespace content::test
