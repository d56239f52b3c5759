/*
 * Gives each test a world built in code and the means to drive it frame by frame. The PlayFixture
 * constructor makes the engine, its systems and an empty active scene; buildLevel fills that scene
 * and hands the templates for pilot, planes and course to the game's own components, which do the
 * spawning. startRun chains buildLevel, a first frame and the tap that begins play. After that
 * plane(), pilot() and course() read what was spawned through GameManager, so they must not be
 * called earlier. Input helpers feed the InputSystem, and their effect is looked for after a frame
 * has run.
 */
#pragma once
// Shared set-up for the level-play tests: an engine on a fake clock with
// input, UI, physics and a silent audio system, an analytics recorder, and
// builders for a small gameplay scene made in code:
//
//   HUD          canvas with the HUDHandle and every element it drives: a
//                full-screen drag area (TouchDragInput), the walking
//                joystick (gamepad stick, no dead zone), the enter-plane
//                button, panels, tutorial overlay, banner, stars, coin label
//                and, on top of everything, the tap-to-continue button
//   camera       "MainCamera" with a Camera and a CameraBrain
//   controller   GameManager, PlaneAiManager, PlanePositionCheacker and the
//                check point sound on one object
//   templates    pilot (capsule mover, animator, footstep sound), bound
//                object, player plane (kinematic until boarded, boarding
//                trigger tagged "Plane", stairs, camera track, follow
//                camera), victory plane, AI planes, and the course (tagged
//                "Level") with check points, finish, dolly track and an
//                optional landing sequence
//   ground       a static box whose top is at y = 0
//
// Frames are 0.02 s, one physics tick each. Statics that outlive a scene
// are reset before and after every test.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/DollyTrack.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "flight/AeroplaneAiControl.h"
#include "flight/AeroplaneController.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "flight/PlaneAiManager.h"
#include "flight/PlaneInfoHud.h"
#include "flight/TouchDragInput.h"
#include "meta/GameCurrency.h"
#include "meta/LevelPrefs.h"
#include "meta/LevelSelection.h"
#include "meta/Prefs.h"
#include "play/CheckPointHandle.h"
#include "play/DreloThirdPersonController.h"
#include "play/EnterPlane.h"
#include "shared/GameLevel.h"
#include "play/GameManager.h"
#include "play/HUDHandle.h"
#include "play/InGamePlanes.h"
#include "play/PlanePositionCheacker.h"
#include "services/analytics/sdk/MemoryRecorder.h"
#include "services/analytics/sdk/gameanalytics/DesktopGameAnalytics.h"

namespace play::test {

// ---- animator controllers of the test content ----

inline eng::AnimatorControllerRef tutorialController() {
    // One state and no transitions: the page is only the integer parameter, which tutorialPage()
    // reads back.
    return eng::AnimatorController::fromJson(R"({ "name": "Tutorial",
      "parameters": [ { "name": "Tutorial", "type": "int" } ],
      "layers": [ { "name": "Base", "states": [ { "name": "Page" } ] } ] })");
}

// There are no transitions, so the banner leaves "Hidden" only when code plays another state by
// name.
inline eng::AnimatorControllerRef bannerController() {
    return eng::AnimatorController::fromJson(R"({ "name": "Banner",
      "layers": [ { "name": "Base", "defaultState": "Hidden",
                    "states": [ { "name": "Hidden" }, { "name": "Check Point" } ] } ] })");
}

// Walks (with a footstep event every half second) while "Magnitude" is above 0.1.
inline eng::AnimatorControllerRef pilotController() {
    // Events at 0.25 and 0.75 of a one-second loop stay half a second apart across the wrap as
    // well. Both transitions use 0.1 strictly, so a Magnitude of exactly 0.1 keeps the current
    // state.
    return eng::AnimatorController::fromJson(R"({ "name": "Pilot",
      "parameters": [ { "name": "Magnitude", "type": "float" } ],
      "clips": [ { "name": "Walk", "length": 1, "loop": true,
                   "events": [ { "time": 0.25, "name": "PlayFootStep" }, { "time": 0.75, "name": "PlayFootStep" } ] } ],
      "layers": [ { "name": "Base", "defaultState": "Idle",
                    "states": [ { "name": "Idle" }, { "name": "Walk", "clip": "Walk" } ],
                    "transitions": [
                      { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Magnitude", "mode": "greater", "threshold": 0.1 } ] },
                      { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Magnitude", "mode": "less", "threshold": 0.1 } ] } ] } ] })");
}

// "Entering" drives no transition; it only records what the boarding set, for a test to read back.
inline eng::AnimatorControllerRef stairsController() {
    return eng::AnimatorController::fromJson(R"({ "name": "Stairs",
      "parameters": [ { "name": "Entering", "type": "bool" } ],
      "layers": [ { "name": "Base", "states": [ { "name": "Folded" } ] } ] })");
}

// The name is pasted into the JSON as it is, so it must not contain quotes or backslashes. Each
// call makes a controller of its own, which lets tests compare them by identity.
inline eng::AnimatorControllerRef figureController(const std::string& name) {
    return eng::AnimatorController::fromJson(R"({ "name": ")" + name + R"(",
      "layers": [ { "name": "Base", "states": [ { "name": "Stand" } ] } ] })");
}

// Holds a full kSampleRate of samples, so a sound started by a footstep is still playing some
// frames later.
inline eng::ClipRef testClip() {
    return std::make_shared<const eng::AudioClip>("Beep", 1, std::vector<float>(eng::AudioClip::kSampleRate, 0.1f));
}

inline ::testing::AssertionResult near(eng::Vec3 a, eng::Vec3 b, float tolerance = 1e-4f) {
    const eng::Vec3 d = a - b;
    if (std::abs(d.x) <= tolerance && std::abs(d.y) <= tolerance && std::abs(d.z) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") is not within " << tolerance
                                         << " of (" << b.x << ", " << b.y << ", " << b.z << ")";
}

// ---- what a test scene is made of ----

struct LevelOptions {
    // Also sets where the finish stands, since finishPosition() takes the place after the last
    // check point.
    int checkPoints = 6;
    bool landing = false;
    // Sets the number of AI templates and of spawn points together, so the two lists keep the same
    // length.
    int aiPlanes = 1;
    bool haveAnimation = true;
    float cartSpeed = 6.0f;           // the course cart's editor speed
    // Just above the ground, so the pilot needs a moment to settle before movement is measured.
    eng::Vec3 pilotSpawn{0.0f, 0.05f, 0.0f};
    // At this height the plane's trigger volume, 4 high, reaches from y = 0 to y = 4 and so takes
    // in a pilot standing on the ground.
    eng::Vec3 planeSpawn{0.0f, 2.0f, 20.0f};
    float planeHeading = 0.0f;         // degrees about y
    eng::Vec3 aiSpawn{-2000.0f, 30.0f, 0.0f};  // far away: AI planes never reach the course in a test
    float aiEnginePower = 40.0f;       // the AI templates' m_MaxEnginePower
};

// Where the course puts things (the course root stays at the origin).
inline eng::Vec3 checkPointPosition(int i) { return {0.0f, 20.0f, 60.0f + 40.0f * static_cast<float>(i)}; }
// One spacing beyond the last check point: with 6 of them the last is at z = 260 and the finish at
// z = 300.
inline eng::Vec3 finishPosition(int count) { return checkPointPosition(count); }
// Set as local values in the course, which equal world values only while the course root stays at
// the origin. The spot lies off the line of check points, so it cannot be mistaken for one of
// them.
inline const eng::Vec3 kLandingCartPosition{40.0f, 15.0f, 500.0f};
inline const eng::Quat kLandingCartRotation = eng::fromEuler({0.0f, 30.0f, 0.0f});

// Base of the level-play tests. The constructor leaves an empty scene and the build functions fill
// in the pointers; those stay null until their builder has run. Tests that need special options
// pass them to startRun or buildLevel before the first frame.
class PlayFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.02;  // one physics tick per frame

    PlayFixture() : engine(makeConfig()) {
        eng::Log::setConsoleEnabled(false);
        resetStatics();
        input = &engine.addSystem<eng::InputSystem>();
        // Takes the input system by reference, so that one has to be added first.
        ui = &engine.addSystem<eng::ui::UiSystem>(engine, *input);
        physics = &engine.addSystem<eng::PhysicsWorld>();
        engine.addSystem<eng::AudioSystem>(engine, eng::AudioSystem::Backend::Null);
        engine.addSystem<eng::CameraRegistry>();
        auto ga = std::make_shared<gameanalytics::DesktopGameAnalytics>(recorder, [] { return 0.0; });
        // Initialised here so that level tests can record events from the first frame on;
        // LoaderFixture puts an uninitialised service in its place.
        ga->Initialize();
        engine.setService<gameanalytics::GameAnalytics>(ga);
        // A plain pointer to the active scene: a test that loads another scene has to set it
        // again, as LoaderFixture does.
        scene = &engine.scenes().createActiveScene("Scene 1");
    }
    // The body runs before the members are destroyed, so the engine and its scenes still exist
    // while the statics are reset.
    ~PlayFixture() override { resetStatics(); }

    static eng::EngineConfig makeConfig() {
        eng::EngineConfig config;
        // With a fake clock the results do not depend on how fast the machine runs the frames.
        config.clock = std::make_unique<eng::FakeClock>();
        return config;
    }

    // Every game static back to its initial value (until the shared test
    // main does this between all cases).
    static void resetStatics() { eng::StaticLifetimes::resetAll(); }

    // ---- stepping ----

    void step() { engine.advance(kFrame); }
    // runFor rounds to the nearest frame before it gets here: 0.44 / 0.02 + 0.5 is 22.5, cut to
    // 22. The added half also keeps a quotient that lands just below a whole number from losing a
    // frame.
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }
    // Whole frames covering `seconds`.
    void runFor(double seconds) { steps(static_cast<int>(seconds / kFrame + 0.5)); }

    // ---- the player's hands ----

    void click(eng::ui::Button& button) {
        // The press goes in through the InputSystem as a player's would, so the button must be
        // shown and nothing may cover its centre.
        const eng::Rect r = button.screenRect();
        const eng::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
        input->pointerDown(eng::InputSystem::kMousePointer, centre);
        input->pointerUp(eng::InputSystem::kMousePointer, centre);
        // A click therefore costs one frame, which tests with tight timing have to count.
        step();
    }
    void tap() { click(*hud->TapToContinue); }
    void pressEnterPlane() { click(*hud->EnterPlaneButton->getComponent<eng::ui::Button>()); }
    // Looks the button up by the name it gets in buildHud, so the two must change together.
    void pressTutorialNext() { click(*hud->TutorialObject->findChild("Next")->getComponent<eng::ui::Button>()); }
    // The walking joystick through the gamepad stick (the joystick has no dead zone).
    void setStick(eng::Vec2 v) {
        // The axes keep their values over the following frames, so a test has to set the stick to
        // zero to let go of it.
        input->setGamepadAxis(eng::GamepadAxis::LeftX, v.x);
        input->setGamepadAxis(eng::GamepadAxis::LeftY, v.y);
    }
    // n drag events on the screen's drag area.
    void drag(int n) {
        // Uses a pointer of its own, apart from the mouse pointer of click(). With n = 3 the moves
        // go to x = 642, 644 and 646, and the release repeats 646 so that it adds no further
        // movement. All of it falls into a single frame.
        const eng::Vec2 start{640.0f, 500.0f};
        input->pointerDown(3, start);
        for (int i = 1; i <= n; ++i) input->pointerMove(3, start + eng::Vec2(2.0f * static_cast<float>(i), 0.0f));
        input->pointerUp(3, start + eng::Vec2(2.0f * static_cast<float>(n), 0.0f));
        step();
    }

    // ---- the scene ----

    eng::SceneObject& buildGround() {
        eng::SceneObject& ground = scene->createObject("Ground");
        ground.placement().setPosition({0.0f, -0.5f, 0.0f});
        // A box 1 high centred at -0.5 has its top at 0. It reaches 1000 from the origin each way,
        // so the default AI spawn at x = -2000 is beyond it.
        ground.addComponent<eng::BoxCollider>(eng::Vec3(2000.0f, 1.0f, 2000.0f));
        return ground;
    }

    HUDHandle& buildHud() {
        // Building inside a template lets the HUDHandle get its references while the object is
        // being made, before its first frame.
        auto tmpl = eng::makeTemplate("HUD", [this](eng::SceneObject& root) {
            root.addComponent<eng::ui::Canvas>();
            HUDHandle& h = root.addComponent<HUDHandle>();
            const eng::ui::UiTheme theme;
            // Starting most elements hidden means that one found shown later was switched on by
            // the game.
            auto plain = [&root](const char* name, bool active) {
                eng::SceneObject& o = root.createChild(name);
                o.setActive(active);
                return eng::Handle<eng::SceneObject>(&o);
            };

            // Made first so that it lies beneath the elements added after it; a full-screen area
            // on top would take the presses meant for the buttons.
            eng::ui::RectLayout& dragArea = eng::ui::makeStretched(root, "DragArea");
            dragArea.object().addComponent<eng::ui::UiElement>();
            dragArea.object().addComponent<flight::TouchDragInput>();

            eng::ui::Joystick& stick = eng::ui::makeJoystick(root, "Stick", theme, {0.0f, 0.0f}, {250.0f, 250.0f}, 300.0f);
            // Without this, small deflections would be swallowed before the pilot sees them, and
            // the tests of his 0.1 threshold would measure the joystick instead.
            stick.gamepadDeadZone = 0.0f;
            stick.useKeyboard = false;
            h.StickObject = &stick.object();

            eng::ui::Button& enter =
                eng::ui::makeButton(root, "EnterPlane", "Enter", theme, {1.0f, 0.0f}, {-250.0f, 250.0f}, {300.0f, 150.0f});
            // Hidden until the plane's trigger volume or PlaneCanGetIn shows it, so a click before
            // that has nothing to press.
            enter.object().setActive(false);
            h.EnterPlaneButton = &enter.object();

            h.CharacterUI = {plain("WalkControls", false), plain("LookControls", false)};
            h.PlaneUI = {plain("FlightStick", false), plain("NitroButton", false)};
            h.VictoryPanel = plain("VictoryPanel", false);
            h.WonPanel = plain("WonPanel", false);
            // Active in itself but a child of the hidden win panel; shown() looks at the object's
            // own flag and would report true for it.
            h.planeTryButton = &h.WonPanel->createChild("TryPlane");
            h.FailedPanel = plain("FailedPanel", false);
            h.PausePanel = plain("PausePanel", false);
            // Starts active, unlike the other elements made by plain, so finding it hidden proves
            // that the game hid it.
            h.BoundaryWarning = plain("BoundaryWarning", true);
            h.Stars = {plain("Star1", false), plain("Star2", false), plain("Star3", false)};

            eng::SceneObject& tutorial = root.createChild("Tutorial");
            tutorial.addComponent<eng::Animator>().setController(tutorialController());
            h.TutorialObject = &tutorial;
            eng::ui::Button& next =
                eng::ui::makeButton(tutorial, "Next", "Next", theme, {1.0f, 1.0f}, {-200.0f, -150.0f}, {250.0f, 120.0f});
            // The target is the HUDHandle on the same root, so button and handler live and die
            // together.
            next.onClick.addConfigured(eng::Action(&h, &HUDHandle::TutorialNextButton));

            eng::SceneObject& banner = root.createChild("CheckPointBanner");
            eng::Animator& bannerAnimator = banner.addComponent<eng::Animator>();
            bannerAnimator.setController(bannerController());
            h.CheckPoint = &bannerAnimator;

            // The dash stands in until the game writes an amount, so an untouched label can be
            // recognised.
            h.WinCoinText = &root.createChild("WinCoins").addComponent<eng::ui::Text>("-");
            h.DoubleCoin = &eng::ui::makeButton(root, "DoubleCoin", "x2", theme, {0.5f, 0.0f}, {0.0f, 100.0f}, {200.0f, 100.0f});

            // Last child: drawn on top of everything while it is shown.
            eng::ui::RectLayout& tapArea = eng::ui::makeStretched(root, "TapToContinue");
            h.TapToContinue = &tapArea.object().addComponent<eng::ui::Button>();
            // Hidden at first, so tap() works only after the game has shown it; startRun runs a
            // frame before tapping for that reason.
            tapArea.object().setActive(false);
        });
        hud = scene->instantiate(*tmpl).getComponent<HUDHandle>();
        return *hud;
    }

    eng::CameraBrain& buildCamera() {
        eng::SceneObject& cam = scene->createObject("MainCamera");
        cam.setTag("MainCamera");
        cam.addComponent<eng::Camera>();
        brain = &cam.addComponent<eng::CameraBrain>();
        // Something that is not the game's choice, so that the controller's writes show.
        brain->updateMethod = eng::CameraBrain::UpdateMethod::PhysicsTick;
        brain->blendUpdateMethod = eng::CameraBrain::UpdateMethod::PhysicsTick;
        return *brain;
    }

    // The boarding reaches this component through PlaneInfoHud::instance, so it has to be in the
    // scene before the plane is boarded.
    flight::PlaneInfoHud& buildInstruments() {
        return scene->createObject("Instruments").addComponent<flight::PlaneInfoHud>();
    }

    eng::TemplateRef pilotTemplate() {
        return eng::makeTemplate("Pilot", [this](eng::SceneObject& root) {
            root.setTag("Player");
            auto& mover = root.addComponent<eng::CharacterMover>(0.4f, 1.8f);
            // Half of the height of 1.8, which puts the feet at the object's origin; a pilot at y
            // = 0 then stands on the ground.
            mover.setCenter({0.0f, 0.9f, 0.0f});
            auto& steps = root.addComponent<eng::AudioSource>();
            // Otherwise the sound would already run while the pilot stands still, and footsteps
            // could not be told from it.
            steps.playOnAwake = false;
            steps.clip = testClip();
            root.addComponent<eng::Animator>().setController(pilotController());
            auto& pilot = root.addComponent<DreloThirdPersonController>();
            // Read when the template is instantiated, so a test can still replace figure before
            // the pilot is spawned.
            pilot.PlayerObjectForAnimation = figure;
        });
    }

    eng::TemplateRef planeTemplate(const LevelOptions& o) {
        // The options are copied because the builder can run after this function has returned.
        return eng::makeTemplate("PlayerPlane", [this, o](eng::SceneObject& root) {
            root.setTag("Plane");
            auto& body = root.addComponent<eng::RigidBody>();
            // Without gravity the plane does not drop by itself once boarding makes the body
            // dynamic.
            body.setUseGravity(false);
            root.addComponent<eng::BoxCollider>(eng::Vec3(3.0f, 2.0f, 6.0f));
            // Larger than the solid box, so the pilot can board without touching the hull: at the
            // default spawn the volume covers z = 13 to 27 and the hull z = 17 to 23.
            root.addComponent<eng::BoxCollider>(eng::Vec3(10.0f, 4.0f, 14.0f)).setTrigger(true);
            root.addComponent<flight::AeroplaneUserControl4Axis>();

            eng::SceneObject& stairs = root.createChild("Stairs");
            eng::Animator& stairsAnimator = stairs.addComponent<eng::Animator>();
            stairsAnimator.setController(stairsController());
            eng::SceneObject& stairPos = root.createChild("StairPos");
            stairPos.placement().setLocalPosition({-2.5f, -1.0f, 1.0f});
            stairPos.placement().setLocalRotation(eng::fromEuler({0.0f, 90.0f, 0.0f}));
            eng::SceneObject& track = root.createChild("CameraTrack");
            // Hidden here, so being shown after boarding with animation is the game's doing.
            track.setActive(false);
            // Left active on purpose for the tests: the game has to hide it while the plane is
            // parked.
            eng::SceneObject& follow = root.createChild("Follow Camera");

            auto& enter = root.addComponent<EnterPlane>();
            enter.HaveAnimation = o.haveAnimation;
            enter.StairAnimator = &stairsAnimator;
            enter.PlayerStairPos = &stairPos;
            enter.StairAnimatorController = figureAnimation;
            enter.CameraTrackParent = &track;
            enter.FollowCamera = &follow;

            root.addComponent<CheckPointHandle>().VictoryPlanePrefab = victory;
        });
    }

    eng::TemplateRef aiTemplate(const LevelOptions& o) {
        return eng::makeTemplate("AIPlane", [o](eng::SceneObject& root) {
            root.setTag("AIPlane");
            root.addComponent<eng::RigidBody>().setUseGravity(false);
            root.addComponent<eng::BoxCollider>(eng::Vec3(3.0f, 1.0f, 5.0f));
            // The template value differs from both the 0 of a held plane and the 15 to 19 of a
            // released one, so each change can be seen.
            root.addComponent<flight::AeroplaneController>().m_MaxEnginePower = o.aiEnginePower;
            root.addComponent<flight::AeroplaneAiControl>();
        });
    }

    eng::TemplateRef courseTemplate(const LevelOptions& o) {
        return eng::makeTemplate("Course", [o](eng::SceneObject& root) {
            root.setTag("Level");
            GameLevel& level = root.addComponent<GameLevel>();
            // Has to equal the number of entries the loop adds to CheckPoints.
            level.TotalCheckPoints = o.checkPoints;
            level.HaveLandingTimeline = o.landing;
            for (int i = 0; i < o.checkPoints; ++i) {
                eng::SceneObject& cp = root.createChild("CheckPoint" + std::to_string(i));
                cp.setTag("Check Point");
                cp.placement().setLocalPosition(checkPointPosition(i));
                // Gates are 40 apart and only 2 deep, and the plane's trigger box reaches 7 ahead
                // of its centre, so a plane placed on one gate does not touch the next.
                cp.addComponent<eng::BoxCollider>(eng::Vec3(12.0f, 12.0f, 2.0f)).setTrigger(true);
                level.CheckPoints.emplace_back(&cp);
            }
            eng::SceneObject& finish = root.createChild("Finish");
            finish.setTag("Finish Point");
            finish.placement().setLocalPosition(finishPosition(o.checkPoints));
            finish.addComponent<eng::BoxCollider>(eng::Vec3(12.0f, 12.0f, 2.0f)).setTrigger(true);
            level.FinishPoint = &finish;

            eng::SceneObject& dolly = root.createChild("DollyTrack");
            auto& track = dolly.addComponent<eng::DollyTrack>();
            track.setWaypoints({{0.0f, 30.0f, 0.0f}, {0.0f, 30.0f, 100.0f}});
            eng::SceneObject& cartObject = dolly.createChild("Cart");
            auto& cart = cartObject.addComponent<eng::DollyCart>();
            cart.track = &track;
            cart.speed = o.cartSpeed;
            // DollyTrack takes the object and CineDolly the cart component on its child.
            level.DollyTrack = &dolly;
            level.CineDolly = &cart;

            // Built even when no landing is asked for; HaveLandingTimeline alone tells the two
            // kinds of course apart.
            eng::SceneObject& landing = root.createChild("Landing");
            eng::SceneObject& landingCart = landing.createChild("LandingCart");
            landingCart.placement().setLocalPosition(kLandingCartPosition);
            landingCart.placement().setLocalRotation(kLandingCartRotation);
            level.LandingTimelineObject = &landing;
            level.CartTransform = &landingCart;
        });
    }

    // The whole gameplay scene, waiting for its first frame.
    void buildLevel(const LevelOptions& o = {}) {
        // Kept so that a test can look up later what the level was built with.
        options = o;
        buildGround();
        buildCamera();
        buildInstruments();
        buildHud();

        auto planes = eng::makeTemplate("InGamePlanes", [this, o](eng::SceneObject& root) {
            // Slot 0 stays empty and the plane sits in slot 1, which has to match the SelectedCar
            // written below.
            root.addComponent<InGamePlanes>().Planes = {nullptr, planeTemplate(o)};
        });
        scene->instantiate(*planes);
        meta::prefs().setInt("SelectedCar", 1);

        eng::SceneObject& pilotPos = scene->createObject("PilotPos");
        pilotPos.placement().setPosition(o.pilotSpawn);
        pilotPos.placement().setRotation(eng::fromEuler({0.0f, 45.0f, 0.0f}));  // only its position counts
        eng::SceneObject& planePos = scene->createObject("PlanePos");
        planePos.placement().setPositionAndRotation(o.planeSpawn, eng::fromEuler({0.0f, o.planeHeading, 0.0f}));
        std::vector<eng::Handle<eng::SceneObject>> aiSpawns;
        for (int i = 0; i < o.aiPlanes; ++i) {
            eng::SceneObject& spawn = scene->createObject("AISpawn" + std::to_string(i));
            // Spawns are 30 apart along z, far more than the 5 of an AI plane's length, so several
            // planes do not start inside each other.
            spawn.placement().setPosition(o.aiSpawn + eng::Vec3(0.0f, 0.0f, 30.0f * static_cast<float>(i)));
            aiSpawns.emplace_back(&spawn);
        }

        // The two positions are captured by reference, which works because the scene owns those
        // objects; the options and the spawn list are copied.
        auto controller = eng::makeTemplate("GameManager", [this, o, &pilotPos, &planePos, aiSpawns](eng::SceneObject& root) {
            auto& sound = root.addComponent<eng::AudioSource>();
            sound.playOnAwake = false;
            sound.clip = testClip();
            GameManager& g = root.addComponent<GameManager>();
            // One template for each spawn point, in the same order as aiSpawns.
            for (int i = 0; i < o.aiPlanes; ++i) g.AIPlanes.push_back(aiTemplate(o));
            g.AISpownPosition = aiSpawns;
            g.Player = pilotTemplate();
            g.PlayerBound = eng::makeTemplate("PlayerBound", [](eng::SceneObject&) {});
            // Entry 0 is empty and entry 1 holds the course, in line with GameManager::Level being
            // set to 1 below.
            g.gameLevels = {GameLevels{nullptr, nullptr, nullptr}, GameLevels{courseTemplate(o), &pilotPos, &planePos}};
            root.addComponent<flight::PlaneAiManager>();
            root.addComponent<PlanePositionCheacker>();
        });
        // Set before the controller is instantiated, so the manager finds the right level as soon
        // as it comes to life.
        GameManager::Level = 1;
        controllerObject = &scene->instantiate(*controller);
        gm = controllerObject->getComponent<GameManager>();
        aiManager = controllerObject->getComponent<flight::PlaneAiManager>();
        positions = controllerObject->getComponent<PlanePositionCheacker>();
    }

    // Builds the level, runs its first frame and taps to continue; the
    // tutorial is skipped unless asked for.
    void startRun(const LevelOptions& o = {}, bool tutorialDone = true) {
        // Written before the level is built. With tutorialDone false the pref is left as it is, so
        // a value stored earlier by the test still counts.
        if (tutorialDone) meta::prefs().setInt("Tutorial", 1);
        buildLevel(o);
        // The frame lets the game spawn the run and show the tap button; the tap adds a second
        // one, so a test's own timing starts two frames in.
        step();
        tap();
    }

    // ---- what the run spawned ----

    GameLevel& course() const { return *gm->CurrentGameLevel; }
    // Dereferences the handle without a check, so it must not be used while PlaneObject is null.
    eng::SceneObject& plane() const { return *gm->PlaneObject; }
    DreloThirdPersonController& pilot() const { return *gm->CurrentPlayer; }
    // at() throws for an index outside the course; a negative one turns into a huge unsigned value
    // and throws as well.
    eng::SceneObject& checkPoint(int i) const { return *course().CheckPoints.at(static_cast<std::size_t>(i)); }
    eng::SceneObject& finish() const { return *course().FinishPoint; }
    int tutorialPage() const { return hud->TutorialObject->getComponent<eng::Animator>()->getInteger("Tutorial"); }
    // A null handle counts as not shown. Only the object's own flag is read, so a hidden parent
    // makes no difference.
    bool shown(const eng::Handle<eng::SceneObject>& o) const { return o && o->activeSelf(); }
    bool shown(const eng::SceneObject& o) const { return o.activeSelf(); }

    // Puts the plane somewhere and lets one physics step report what it touches.
    void flyPlaneTo(eng::Vec3 position, eng::Quat rotation = eng::Quat(1.0f, 0.0f, 0.0f, 0.0f)) {
        // The plane is set down at the target directly, so check points between the old place and
        // the new one are not touched.
        plane().placement().setPositionAndRotation(position, rotation);
        step();
    }
    // The pilot boards: walk-in is skipped, the button pressed.
    void boardNow() {
        gm->PlaneObject = &plane();
        // The button starts hidden, so it has to be shown before it can be clicked. The click runs
        // one frame, and delays after boarding are counted from there.
        hud->PlaneCanGetIn(true);
        pressEnterPlane();
    }

    analytics::MemoryRecorder recorder;  // before the engine: the analytics service writes to it
    // Members are destroyed in reverse order, so the engine goes before the recorder. The plain
    // pointers below lead to objects the engine owns and must not be used after it.
    eng::Engine engine;
    eng::InputSystem* input = nullptr;
    eng::ui::UiSystem* ui = nullptr;
    eng::PhysicsWorld* physics = nullptr;
    eng::Scene* scene = nullptr;
    eng::CameraBrain* brain = nullptr;
    HUDHandle* hud = nullptr;
    eng::SceneObject* controllerObject = nullptr;
    GameManager* gm = nullptr;
    flight::PlaneAiManager* aiManager = nullptr;
    PlanePositionCheacker* positions = nullptr;
    LevelOptions options;
    // The pilot figure of the boarding, its boarding animation set, and the victory plane.
    eng::TemplateRef figure = eng::makeTemplate("PilotFigure", [](eng::SceneObject& root) {
        // A different controller from figureAnimation, so the exchange made by the boarding can be
        // seen.
        root.addComponent<eng::Animator>().setController(figureController("FigureIdle"));
    });
    // The plane template hands this same reference to EnterPlane, which lets a test check by
    // identity that the figure received it.
    eng::AnimatorControllerRef figureAnimation = figureController("Boarding");
    eng::TemplateRef victory = eng::makeTemplate("VictoryPlane", [](eng::SceneObject& root) {
        root.createChild("Propeller").addComponent<eng::Animator>().setController(figureController("Spin"));
    });
};

}  // namespace play::test
