/*
 * Starts the level in a fresh engine and turns a player's actions into pointer events, or a direct
 * click for the tap, with engine steps in between. Construction has a fixed order: clear the
 * statics, open a window if asked, add the systems, then the data folder and build list, then load
 * the scene. Lookups by name or through a static instance throw when nothing is there, while pilot
 * and plane may come back null. The statics are cleared again on destruction, so tests do not see
 * each other's state.
 */
#include "tests/content/TestCourseFixture.h"

#include <cmath>
#include <memory>
#include <stdexcept>

#include "content/BuildList.h"
#include "content/game/TestCourseHud.h"
#include "content/GameplaySceneBuilder.h"
#include "engine/data/DataFolder.h"
#include "engine/core/Lifetime.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiSystem.h"
#include "flight/HandleArrowMovement.h"
#include "flight/HandleTiltMovement.h"
#include "flight/TouchDragInput.h"
#include "play/DreloThirdPersonController.h"
#include "play/GameManager.h"
#include "play/HUDHandle.h"
#include "tests/content/FixtureEngine.h"
#include "tests/support/FakeClockConfig.h"

namespace content::test {

namespace {
constexpr int kTapFinger = 1;
constexpr int kStickFinger = 0;
}  // namespace

// If the window cannot be opened, construction stops before the systems are added: input, ui and
// physics stay null and no scene is loaded, so a windowed test has to check renderer before using
// anything else.
TestCourseFixture::TestCourseFixture(bool windowed, int level) : engine(testsupport::fakeClockConfig(windowed)) {
    eng::StaticLifetimes::resetAll();
    if (windowed) {
        renderer = openWindow(engine, &windowError);
        if (!renderer) return;
    }
    const GameSystems systems = addGameSystems(engine);
    input = systems.input;
    ui = systems.ui;
    physics = systems.physics;
    play::GameManager::Level = level;
    engine.addSystem<eng::DataFolder>(eng::DataFolder::sourceFolder());
    engine.scenes().setBuildList(content::buildList(library()));
    engine.scenes().loadScene("Test Course");
    step();  // the scene activates at the end of this step
    step();  // first frames
}

const std::shared_ptr<const ContentLibrary>& TestCourseFixture::library() {
    // Loaded at the first call and kept for the whole process, so later tests skip the reading;
    // the const pointee keeps one test from changing what the next one sees.
    static const std::shared_ptr<const ContentLibrary> shared = ContentLibrary::load(eng::DataFolder::sourceFolder());
    return shared;
}

const LevelData& TestCourseFixture::levelData() { return library()->level("levels/test-course.json"); }

TestCourseFixture::~TestCourseFixture() {
    // The statics outlive the engine; drop what this run left in them.
    eng::StaticLifetimes::resetAll();
}

void TestCourseFixture::run(double seconds) {
    // The margin absorbs the rounding of repeated addition: run(0.5) takes 30 steps even if the
    // thirtieth sum falls just short of 0.5, where a bare comparison would add a step.
    for (double t = 0.0; t < seconds - 1e-9; t += kFrame) step();
}

eng::SceneObject& TestCourseFixture::find(const std::string& name) {
    eng::SceneObject* o = scene().find(name);
    if (!o) throw std::runtime_error("no object named '" + name + "'");
    return *o;
}

play::GameManager& TestCourseFixture::gm() const {
    play::GameManager* g = play::GameManager::instance.get();
    if (!g) throw std::runtime_error("no level controller");
    return *g;
}

play::HUDHandle& TestCourseFixture::hud() const {
    play::HUDHandle* h = play::HUDHandle::instance.get();
    if (!h) throw std::runtime_error("no HUD");
    return *h;
}

play::DreloThirdPersonController* TestCourseFixture::pilot() const { return gm().CurrentPlayer.get(); }
eng::SceneObject* TestCourseFixture::plane() const { return gm().PlaneObject.get(); }

void TestCourseFixture::tap() {
    hud().TapToContinue->onClick.invoke();
    step();
}

eng::Vec2 TestCourseFixture::centre(const eng::ui::UiElement& element) {
    const eng::Rect r = element.screenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

void TestCourseFixture::press(const eng::ui::UiElement& element) {
    const eng::Vec2 at = centre(element);
    input->pointerDown(kTapFinger, at);
    step();
    input->pointerUp(kTapFinger, at);
    step();
}

bool TestCourseFixture::walkToPlane(double seconds) {
    // The tutorial shows the walking joystick once the player has dragged to look.
    eng::SceneObject& stickObject = find(game::kWalkJoystickName);
    if (!stickObject.activeInHierarchy()) {
        const eng::Vec2 from{900.0f, 420.0f};
        input->pointerDown(kTapFinger, from);
        step();
        for (int i = 1; i <= 60; ++i) {
            input->pointerMove(kTapFinger, from + eng::Vec2(4.0f * static_cast<float>(i), 0.0f));
            step();
        }
        input->pointerUp(kTapFinger, from + eng::Vec2(240.0f, 0.0f));
        step();
    }
    if (!stickObject.activeInHierarchy()) return false;
    const auto* stick = stickObject.getComponent<eng::ui::Joystick>();
    eng::SceneObject* enter = hud().EnterPlaneButton.get();
    const auto aim = [&] {
        // The joystick turns the walk by the camera's heading.
        const eng::Vec3 to = plane()->placement().position() - pilot()->placement().position();
        const float camera = eng::Camera::main(engine) ? eng::Camera::main(engine)->placement().eulerAngles().y : 0.0f;
        const float a = (std::atan2(to.x, to.z) * eng::kRad2Deg - camera) * eng::kDeg2Rad;
        const eng::Rect r = stick->screenRect();
        // A plane at heading 90 with the camera also turned to 90 gives angle 0, which is straight
        // up on the stick. The 0.95 keeps the finger just inside the rim: on a stick 200 wide it
        // sits 95 from the centre.
        return centre(*stick) + eng::Vec2(std::sin(a), std::cos(a)) * (r.w * 0.5f * 0.95f);
    };
    input->pointerDown(kStickFinger, aim());
    // Aimed afresh each frame, because both the pilot's position and the camera's heading can
    // change during the walk.
    const bool reached = runUntil(seconds, [&] {
        input->pointerMove(kStickFinger, aim());
        return enter && enter->activeSelf();
    });
    // Released on a time-out too, so the stick is not left held for later steps.
    input->pointerUp(kStickFinger, aim());
    step();
    return reached;
}

void TestCourseFixture::boardThroughHud() {
    eng::SceneObject* enter = hud().EnterPlaneButton.get();
    // A failed assertion leaves only this method; the calling test carries on.
    ASSERT_TRUE(enter && enter->activeSelf()) << "the enter-plane button is not shown";
    press(*enter->getComponent<eng::ui::Button>());
    run(0.7);  // the boarding sequence's delay, then the flight phase
}

}  // namespace content::test
