// The Test Course scene played the way a player plays it: it waits for the
// tap with the whole HUD wired, the tap spawns the run, the pilot stands and
// walks, the parked planes rest on their wheels, the pilot boards through
// the HUD and the plane takes off on the throttle lever, the course's
// triggers see the plane, the AI planes take off and fly the rings, and the
// camera runs and the HUD's banner and tutorial follow the run.
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/quaternion.hpp>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/game/AirfieldTerrain.h"
#include "content/game/CourseTemplate.h"
#include "content/game/PilotTemplates.h"
#include "content/game/PlaneModels.h"
#include "content/game/PlaneTemplates.h"
#include "content/game/TestCourseHud.h"
#include "content/GameplaySceneBuilder.h"
#include "flight/ChangeCamera.h"
#include "flight/ThrottleControl.h"
#include "meta/GameCurrency.h"
#include "play/TutorialPages.h"
#include "engine/anim/Animator.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/FreeLookCamera.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneAiControl.h"
#include "flight/AeroplaneController.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "flight/PlaneInfoHud.h"
#include "meta/Prefs.h"
#include "play/CheckPointHandle.h"
#include "play/DreloThirdPersonController.h"
#include "play/EnterPlane.h"
#include "shared/GameLevel.h"
#include "play/GameManager.h"
#include "play/HUDHandle.h"
#include "tests/content/TestCourseFixture.h"

namespace content::test {
namespace {


// The level component on the object tagged Level. The tap spawns the course, so tests call this
// after tap(); a missing object or component throws, which ends the test instead of handing back a
// bad reference.
play::GameLevel& course(const eng::Scene& scene) {
    eng::SceneObject* o = scene.findWithTag("Level");
    if (!o || !o->getComponent<play::GameLevel>()) throw std::runtime_error("no course");
    return *o->getComponent<play::GameLevel>();
}

// The count is checked first because all_of is true for an empty range: a plane that lost its
// wheels would otherwise pass as grounded. A plane with more or fewer than three wheel colliders
// fails too.
bool allWheelsGrounded(const eng::SceneObject& plane) {
    const auto wheels = plane.getComponentsInChildren<eng::WheelCollider>();
    if (wheels.size() != 3) return false;
    return std::all_of(wheels.begin(), wheels.end(), [](const eng::WheelCollider* w) { return w->isGrounded(); });
}

using TestCourse = TestCourseFixture;

// Looks at the level as the fixture leaves it, two frames after the load. The references are
// checked first, since the visibility checks below and the later tests dereference them.
TEST_F(TestCourse, WaitsForTheTapWithEveryHudFieldWired) {
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    play::HUDHandle& h = hud();
    // Each handle is turned into a bool beside its name, so one run reports all the unwired fields
    // by name instead of stopping at the first.
    const struct {
        const char* field;
        bool set;
    } fields[] = {{"TapToContinue", bool(h.TapToContinue)},   {"DoubleCoin", bool(h.DoubleCoin)},
                  {"EnterPlaneButton", bool(h.EnterPlaneButton)}, {"VictoryPanel", bool(h.VictoryPanel)},
                  {"WonPanel", bool(h.WonPanel)},             {"FailedPanel", bool(h.FailedPanel)},
                  {"PausePanel", bool(h.PausePanel)},         {"TutorialObject", bool(h.TutorialObject)},
                  {"StickObject", bool(h.StickObject)},       {"BoundaryWarning", bool(h.BoundaryWarning)},
                  {"WinCoinText", bool(h.WinCoinText)},       {"CheckPoint", bool(h.CheckPoint)},
                  {"planeTryButton", bool(h.planeTryButton)}, {"NitoPanel", bool(h.NitoPanel)},
                  {"NitroPanelbutton", bool(h.NitroPanelbutton)},
                  {"NitroPanelNoThanksbutton", bool(h.NitroPanelNoThanksbutton)}};
    for (const auto& f : fields) EXPECT_TRUE(f.set) << f.field;
    ASSERT_EQ(h.Stars.size(), 3u);
    for (const auto& star : h.Stars) EXPECT_TRUE(star);
    // An empty list would let the loops below pass without checking anything, and an empty slot
    // would be dereferenced by them, so these stop the test.
    ASSERT_FALSE(h.CharacterUI.empty());
    ASSERT_FALSE(h.PlaneUI.empty());
    for (const auto& o : h.CharacterUI) ASSERT_TRUE(o) << "a CharacterUI slot is empty";
    for (const auto& o : h.PlaneUI) ASSERT_TRUE(o) << "a PlaneUI slot is empty";
    EXPECT_TRUE(h.EnterPlaneButton->getComponent<eng::ui::Button>()) << "SetButtonAction needs a button on it";
    EXPECT_TRUE(h.StickObject->getComponent<eng::ui::Joystick>()) << "the pilot reads the joystick on StickObject";
    EXPECT_TRUE(h.TutorialObject->getComponent<eng::Animator>()->hasParameter("Tutorial"));

    // What shows: the tap button only.
    EXPECT_TRUE(h.TapToContinue->object().activeInHierarchy());
    // Visibility is taken through the hierarchy: an object switched on under a hidden parent still
    // counts as hidden.
    for (const auto& o : h.CharacterUI) EXPECT_FALSE(o->activeInHierarchy()) << o->name();
    for (const auto& o : h.PlaneUI) EXPECT_FALSE(o->activeInHierarchy()) << o->name();
    for (const auto* o : {h.EnterPlaneButton.get(), h.BoundaryWarning.get(), h.TutorialObject.get(), h.PausePanel.get(),
                          h.VictoryPanel.get(), h.WonPanel.get(), h.FailedPanel.get(), h.NitoPanel.get()})
        EXPECT_FALSE(o->activeInHierarchy()) << o->name();

    // The instruments exist from the start, so the boarding can hand them the plane.
    flight::PlaneInfoHud* info = flight::PlaneInfoHud::instance.get();
    ASSERT_TRUE(info);
    EXPECT_TRUE(info->Altitude && info->Roll && info->Speed && info->AltitudeLines && info->RollLines && info->Compass);
    EXPECT_EQ(play::GameManager::Planes->size(), library()->garage().size());
    for (const auto& p : play::GameManager::Planes) EXPECT_TRUE(p);
}

// One second after the tap covers the spawning and lets the pilot settle before positions are
// compared. Nothing sets the Tutorial pref here, so the tutorial opens; the camera-run test
// further down sets it and takes the other branch.
TEST_F(TestCourse, TheTapSpawnsThePilotThePlaneTheAiPlanesAndTheCourse) {
    tap();
    run(1.0);
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(hud().TapToContinue->object().activeInHierarchy());
    for (const auto& o : hud().CharacterUI)
        if (o != hud().StickObject) {  // the tutorial holds the joystick back (below)
            EXPECT_TRUE(o->activeSelf()) << o->name();
        }

    // The pilot, standing on the ground at its spawn point.
    play::DreloThirdPersonController* p = pilot();
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->Player->isGrounded());
    EXPECT_TRUE(p->isGrounded);
    EXPECT_NEAR(p->placement().position().y, 0.0f, 0.05f);
    // The pilot gets 0.2 because a character can shift while settling; the plane below is
    // kinematic, so it is held to 0.001.
    EXPECT_LT(glm::length(p->placement().position() - levelData().pilotSpawn), 0.2f);

    // The selected plane, parked at the start of the runway.
    eng::SceneObject* pl = plane();
    ASSERT_TRUE(pl);
    EXPECT_TRUE(pl->compareTag("Plane"));
    EXPECT_TRUE(pl->getComponent<flight::AeroplaneUserControl4Axis>());
    EXPECT_TRUE(pl->getComponent<play::CheckPointHandle>()->VictoryPlanePrefab);
    EXPECT_TRUE(pl->getComponent<eng::RigidBody>()->isKinematic());
    ASSERT_TRUE(pl->findChild(game::kFollowCameraName));
    EXPECT_FALSE(pl->findChild(game::kFollowCameraName)->activeSelf());
    EXPECT_LT(glm::length(pl->placement().position() - levelData().planeSpawn), 1e-3f);

    // Two AI planes at their spawn points.
    const auto ais = scene().findAllWithTag("AIPlane");
    ASSERT_EQ(ais.size(), 2u);
    // Pairs planes and spawns by index, so the tagged objects have to come back in the order the
    // spawns are listed.
    for (std::size_t i = 0; i < ais.size(); ++i) {
        EXPECT_TRUE(ais[i]->getComponent<flight::AeroplaneAiControl>());
        EXPECT_LT(glm::length(ais[i]->placement().position() - levelData().ai.spawns[i]), 0.1f);
    }

    // The course: six check points in flying order, then the finish as the
    // AI's last target, and the landing.
    play::GameLevel& level = course(scene());
    // The total leaves the finish out while the list includes it: six check points at indices 0 to
    // 5 and the finish at index 6, hence 7 entries.
    EXPECT_EQ(level.TotalCheckPoints, 6);
    ASSERT_EQ(level.CheckPoints.size(), 7u);
    EXPECT_EQ(level.CheckPoints.back().get(), level.FinishPoint.get());
    EXPECT_TRUE(level.FinishPoint->compareTag("Finish Point"));
    const auto tagged = scene().findAllWithTag("Check Point");
    EXPECT_EQ(tagged.size(), 6u);
    for (std::size_t i = 0; i < 6; ++i) {
        const eng::SceneObject* cp = level.CheckPoints[i].get();
        ASSERT_TRUE(cp);
        EXPECT_TRUE(cp->compareTag("Check Point"));
        const auto* trigger = cp->getComponent<eng::Collider>();
        ASSERT_TRUE(trigger);
        EXPECT_TRUE(trigger->isTrigger());
        EXPECT_LT(glm::length(cp->placement().position() - levelData().course.checkPoints[i]), 1e-3f);
    }
    ASSERT_EQ(scene().findAllWithTag("Finish Point").size(), 1u);
    EXPECT_TRUE(level.HaveLandingTimeline);
    EXPECT_FALSE(level.LandingTimelineObject->activeSelf());
    EXPECT_TRUE(level.pathLine && level.CineDolly && level.CartTransform && level.StartPoint && level.FinishPoint);
    // A first run: the tutorial, without the camera run over the course.
    EXPECT_FALSE(level.DollyTrack->activeSelf());
    EXPECT_TRUE(hud().TutorialObject->activeSelf());
    EXPECT_FALSE(hud().StickObject->activeSelf()) << "the tutorial shows the joystick after the first drags";
    EXPECT_EQ(scene().find(game::kTutorialName)->getComponent<play::TutorialPages>()->shownPage(), 0);
}

TEST_F(TestCourse, ParkedPlanesRestOnTheirWheelsWithoutJitter) {
    tap();
    run(3.0);
    for (eng::SceneObject* ai : scene().findAllWithTag("AIPlane")) {
        const auto* body = ai->getComponent<eng::RigidBody>();
        EXPECT_TRUE(allWheelsGrounded(*ai)) << ai->name();
        EXPECT_LT(glm::length(body->velocity()), 0.05f) << ai->name();
        // Both planes are compared with the first spawn's height, so this holds only while the two
        // spawns lie level.
        EXPECT_NEAR(body->position().y, levelData().ai.spawns[0].y, 0.05f) << ai->name();
    }
    // The player's plane is held kinematic until boarding; once boarded it is
    // under physics, and with the throttle closed it stays where it stood.
    eng::SceneObject* pl = plane();
    // Read before boarding, since boarding hands the plane to physics and any drop or slide has to
    // be measured from here.
    const eng::Vec3 parked = pl->placement().position();
    pilot()->EnterPlanePressed();
    run(0.5);
    const auto* body = pl->getComponent<eng::RigidBody>();
    ASSERT_FALSE(body->isKinematic());
    // The extremes are kept over 120 steps, two seconds, because a bouncing plane could pass a
    // single reading at the right moment. Starting from the parked height makes a sink during the
    // half second before the loop show up in the spread as well.
    float highest = parked.y, lowest = parked.y, fastest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        step();
        highest = std::max(highest, body->position().y);
        lowest = std::min(lowest, body->position().y);
        fastest = std::max(fastest, glm::length(body->velocity()));
    }
    EXPECT_TRUE(allWheelsGrounded(*pl));
    EXPECT_LT(highest - lowest, 0.05f) << "the plane bounces on its wheels";
    EXPECT_LT(fastest, 0.1f);
    EXPECT_LT(glm::length(body->position() - parked), 0.05f);
}

// The whole chain through pointer input: walking shows the enter button, pressing it swaps the
// pilot for the plane, and the lever alone has to bring the plane off the runway. Each stage needs
// the one before, so the stages that can stall are asserted.
TEST_F(TestCourse, ThePilotWalksToThePlaneBoardsAndTakesOffOnTheThrottleLever) {
    tap();
    run(0.5);
    ASSERT_TRUE(walkToPlane()) << "the pilot never reached the plane's trigger volume";
    EXPECT_GE(hud().TutorialObject->getComponent<eng::Animator>()->getInteger("Tutorial"), 3);

    eng::SceneObject* pl = plane();
    ASSERT_TRUE(pl && pl->getComponent<play::EnterPlane>()) << "PlaneObject is the trigger's object: the plane's root";
    boardThroughHud();
    EXPECT_FALSE(pilot() && pilot()->object().activeSelf());
    EXPECT_TRUE(pl->getComponent<flight::AeroplaneUserControl4Axis>()->CanControl);
    EXPECT_EQ(flight::PlaneInfoHud::instance->Player.get(), pl);
    for (const auto& o : hud().PlaneUI) EXPECT_TRUE(o->activeSelf()) << o->name();
    // Elements of both groups (the pause button, the race read-outs) stay; the on-foot ones go.
    const auto inFlightToo = [&](const eng::SceneObject* o) {
        for (const auto& p : hud().PlaneUI)
            if (p.get() == o) return true;
        return false;
    };
    for (const auto& o : hud().CharacterUI)
        if (!inFlightToo(o.get())) {
            EXPECT_FALSE(o->activeSelf()) << o->name();
        }
    // The plane is moved by physics, so the camera has to follow on the same ticks; another rhythm
    // would make the plane appear to shake.
    EXPECT_EQ(gm().CamBrain->updateMethod, eng::CameraBrain::UpdateMethod::PhysicsTick);
    EXPECT_TRUE(pl->findChild(game::kFollowCameraName)->activeSelf());
    EXPECT_FALSE(gm().ThirdPersonBound->activeSelf());

    // Full throttle on the lever, stick centred: down the runway and up.
    auto* lever = find(game::kThrottleName).getComponent<flight::ThrottleControl>();
    const eng::Rect r = lever->screenRect();
    // Two units inside the far edge keeps the press on the lever while still giving the full value
    // of exactly 1. The finger is lifted before the run, so the lever has to hold its setting by
    // itself through the whole climb.
    input->pointerDown(2, {r.x + r.w * 0.5f, r.y + r.h - 2.0f});
    step();
    input->pointerUp(2, {r.x + r.w * 0.5f, r.y + r.h - 2.0f});
    EXPECT_EQ(input->axes().axis("Vertical"), 1.0f);
    const auto* model = pl->getComponent<flight::AeroplaneController>();
    const auto* exhaust = pl->findChild(game::kExhaustName)->getComponent<eng::ParticleSystem>();
    bool exhaustPlayed = false;
    const bool airborne = runUntil(40.0, [&] {
        // Sampled every frame and latched, because the exhaust need not be playing at the moment
        // the height is reached.
        exhaustPlayed = exhaustPlayed || exhaust->isPlaying();
        return pl->placement().position().y > 20.0f;
    });
    ASSERT_TRUE(airborne) << "still at height " << pl->placement().position().y << " at speed " << model->ForwardSpeed();
    EXPECT_TRUE(exhaustPlayed);
    EXPECT_EQ(model->Throttle(), 1.0f);
    // The propeller turns about its own axis.
    eng::SceneObject* propeller = pl->findChild(game::kPropellerName);
    const eng::Quat before = propeller->placement().localRotation();
    step();
    // The dot product of two unit quaternions is the cosine of half the angle between them, and
    // its sign carries no meaning here, hence fabs. Below 0.9999 means more than about 1.6 degrees
    // turned in one frame. Local rotation leaves the plane's own turning out.
    EXPECT_LT(std::fabs(glm::dot(before, propeller->placement().localRotation())), 0.9999f);
    EXPECT_LT(std::fabs(pl->placement().position().x), 15.0f) << "the take-off runs along the runway";
    step();
    // The loop ended above height 20, so the whole-number read-out has to be at least 20 once the
    // extra steps have refreshed it; stoi throws if the text does not start with a number.
    EXPECT_GE(std::stoi(flight::PlaneInfoHud::instance->Altitude->text), 20) << "the instruments follow the plane";
    // The follow camera is what the brain shows.
    EXPECT_EQ(gm().CamBrain->activeCamera(), pl->findChild(game::kFollowCameraName)->getComponent<eng::VirtualCamera>());
}

TEST_F(TestCourse, TheCourseTriggersCountThePlaneAndTheFinishLandsTheVictoryPlane) {
    tap();
    run(0.5);
    pilot()->EnterPlanePressed();
    run(0.7);
    eng::SceneObject* pl = plane();
    auto* body = pl->getComponent<eng::RigidBody>();
    play::GameLevel& level = course(scene());
    // Flies the plane straight through a point, 60 units/s along `dir`.
    const auto flyThrough = [&](eng::Vec3 at, eng::Vec3 dir) {
        // Starts 40 units short and covers 60 times 1.2, or 72, so it ends about 32 beyond the
        // point and passes the trigger in motion instead of being placed inside it. At 60 steps a
        // second that is one unit a step. The spin is cleared to keep the path straight, and dir
        // has to be of unit length.
        body->setPosition(at - dir * 40.0f);
        body->setRotation(eng::lookRotation(dir));
        body->setVelocity(dir * 60.0f);
        body->setAngularVelocity(eng::Vec3(0.0f));
        run(1.2);
    };
    // Four of the six are flown, leaving a result short of full marks for the star check at the
    // end.
    for (int i = 0; i < 4; ++i) {
        eng::SceneObject* cp = level.CheckPoints[static_cast<std::size_t>(i)].get();
        flyThrough(cp->placement().position(), cp->placement().forward());
        EXPECT_EQ(play::GameManager::StarPick, i + 1) << "check point " << i + 1;
        EXPECT_FALSE(cp->activeSelf()) << "a passed check point switches off";
    }
    // The banner popped at the last one.
    EXPECT_TRUE(hud().CheckPoint->object().activeInHierarchy());

    eng::SceneObject* finish = level.FinishPoint.get();
    flyThrough(finish->placement().position(), finish->placement().forward());
    EXPECT_FALSE(gm().GameStatus);
    EXPECT_FALSE(pl->activeSelf());
    ASSERT_TRUE(level.LandingTimelineObject->activeSelf());
    eng::SceneObject* cart = level.CartTransform.get();
    const eng::SceneObject* victory = nullptr;  // the one child of the cart with an animator
    for (const auto& c : cart->children())
        if (c->getComponent<eng::Animator>()) victory = c.get();
    ASSERT_TRUE(victory) << "no victory plane on the landing cart";
    // Sitting at the cart's origin makes the cart's motion the plane's own; a running animator
    // could move it away from there.
    EXPECT_EQ(victory->placement().localPosition(), eng::Vec3(0.0f));
    EXPECT_FALSE(victory->getComponent<eng::Animator>()->enabled()) << "the cart carries the victory plane";

    // Five seconds after the finish: the win panel with 4 of 6 rings = 2 stars.
    run(5.5);
    EXPECT_TRUE(hud().VictoryPanel->activeSelf());
    EXPECT_TRUE(scene().find("Win Rewards")->activeSelf()) << "the shared rewards show with a win panel";
    EXPECT_TRUE(hud().Stars[0]->activeSelf());
    EXPECT_TRUE(hud().Stars[1]->activeSelf());
    EXPECT_FALSE(hud().Stars[2]->activeSelf());
    EXPECT_EQ(hud().WinCoinText->text, std::to_string(gm().currentcoin));
    EXPECT_GE(gm().currentcoin, 500);

    // The landing ends on the runway, the victory plane's wheels on it.
    run(15.0);
    const eng::Vec3 end = victory->placement().position();
    // Read in world space, because the plane sits at its cart's origin and it is the cart that
    // travels. Inside the half width and past the start along z puts the stop on the runway, not
    // beside or before it.
    EXPECT_LT(std::fabs(end.x), levelData().runway.halfWidth);
    EXPECT_GT(end.z, levelData().runway.startZ);
    EXPECT_NEAR(end.y, game::PlaneModels::kGroundClearance, 0.05f);
}

TEST_F(TestCourse, TheAiPlanesWaitForTheBoardingThenFlyTheRingsAndReachTheFinish) {
    tap();
    run(2.0);
    const auto ais = scene().findAllWithTag("AIPlane");
    ASSERT_EQ(ais.size(), 2u);
    for (eng::SceneObject* ai : ais) {
        EXPECT_EQ(ai->getComponent<flight::AeroplaneController>()->m_MaxEnginePower, 0.0f) << "held on the ground";
        // The two seconds since the tap must not have let a plane roll; identity with the first
        // entry picks which spawn to compare.
        EXPECT_LT(glm::length(ai->placement().position() - levelData().ai.spawns[ai == ais[0] ? 0 : 1]), 0.1f);
    }
    pilot()->EnterPlanePressed();
    // Nobody flies the player's plane: the AI planes fly every ring and the
    // first one through the finish wins the race for the AI.
    int furthest = 0;
    // The condition also records progress as it goes, keeping the best of both planes, because
    // either may lead. It stops as soon as the race is lost to the AI, so 100 seconds is only an
    // upper limit.
    const bool aiWon = runUntil(100.0, [&] {
        for (eng::SceneObject* ai : ais)
            furthest = std::max(furthest, ai->getComponent<flight::AeroplaneAiControl>()->CheckPointNumber);
        return gm().AiWon;
    });
    for (eng::SceneObject* ai : ais) EXPECT_TRUE(ai->getComponent<flight::AeroplaneAiControl>()->m_TakenOff) << ai->name();
    EXPECT_GE(furthest, 6) << "no AI plane flew through the six rings";
    EXPECT_TRUE(aiWon) << "no AI plane reached the finish in 100 s";
}

TEST_F(TestCourse, TheCheckPointBannerPopsInAndHidesAgain) {
    tap();
    run(0.5);
    eng::SceneObject& art = *find(game::kCheckPointBannerName).findChild("Art");
    EXPECT_FALSE(art.activeSelf());
    // Called directly, so the banner's timing is tested without a flight. At 0.4 seconds it has to
    // be in its state with the art on, and by 2.4 seconds the art has to be off again.
    hud().EnterCheckPoint();
    run(0.4);
    EXPECT_TRUE(hud().CheckPoint->isInState("Check Point"));
    EXPECT_TRUE(art.activeSelf());
    run(2.0);
    EXPECT_FALSE(art.activeSelf());
}

TEST_F(TestCourse, TutorialPagesFollowTheTutorialParameterAndNextAdvancesIt) {
    tap();
    run(0.2);
    auto* pages = find(game::kTutorialName).getComponent<play::TutorialPages>();
    auto* animator = hud().TutorialObject->getComponent<eng::Animator>();
    for (int page = 0; page < static_cast<int>(library()->tutorialPages().size()); ++page) {
        // The parameter is set directly and the page read after one step, since the pages pick it
        // up while the engine advances.
        animator->setInteger("Tutorial", page);
        step();
        EXPECT_EQ(pages->shownPage(), page);
        // Checks all the pairs, so a page left on beneath the new one fails as surely as one that
        // did not open.
        for (int other = 0; other < static_cast<int>(library()->tutorialPages().size()); ++other)
            EXPECT_EQ(pages->pages[static_cast<std::size_t>(other)]->activeSelf(), other == page) << page << " " << other;
    }
    // The flight pages carry the next button (pressed once the page has popped in).
    animator->setInteger("Tutorial", 5);
    run(0.5);
    eng::SceneObject* next = pages->pages[5]->findDescendant(game::kNextButtonName);
    ASSERT_TRUE(next);
    // A real pointer press, not an invoke, so the button also has to be on screen and reachable.
    press(*next->getComponent<eng::ui::Button>());
    EXPECT_EQ(animator->getInteger("Tutorial"), 6);
}

TEST_F(TestCourse, WithoutTheTutorialTheCameraRunsOverTheCourseWithTheHudHidden) {
    // Set before the tap, which starts the run and with it either the tutorial or the camera run.
    meta::prefs().setInt("Tutorial", 1);
    tap();
    run(0.1);
    play::GameLevel& level = course(scene());
    ASSERT_TRUE(level.DollyTrack->activeSelf());
    auto* canvas = hud().getComponent<eng::ui::Canvas>();
    EXPECT_FALSE(canvas->enabled());
    const auto* introCam = level.CineDolly->getComponent<eng::VirtualCamera>();
    EXPECT_EQ(gm().CamBrain->activeCamera(), introCam);
    ASSERT_TRUE(runUntil(30.0, [&] { return !level.DollyTrack->activeSelf(); })) << "the camera run never ended";
    EXPECT_TRUE(canvas->enabled());
    // One more frame gives the brain a chance to choose again after the track's camera went off.
    step();
    EXPECT_EQ(gm().CamBrain->activeCamera(), pilot()->object().findChild(game::kPilotCameraName)->getComponent<eng::FreeLookCamera>());
}

}  // namespace
}  // namespace content::test

namespace content::test {
namespace {

// A null parent, a missing child and a child without a button all end in the same throw, so
// callers can use the reference at once and a wrong name is reported by name.
eng::ui::Button& buttonIn(eng::SceneObject* parent, const char* name) {
    eng::SceneObject* o = parent ? parent->findChild(name) : nullptr;
    if (!o || !o->getComponent<eng::ui::Button>()) throw std::runtime_error(std::string("no button '") + name + "'");
    return *o->getComponent<eng::ui::Button>();
}

}  // namespace

// Runs the buttons' listeners through invoke while the panels are still hidden and the level waits
// for its tap. No step comes between the clicks, so a scene change that a button asks for does not
// replace the panels found at the top.
TEST_F(TestCourse, EveryPanelOfARunHasItsWayOut) {
    play::HUDHandle& h = hud();
    eng::SceneObject* pause = h.PausePanel->findChild("Panel");
    eng::SceneObject* failed = h.FailedPanel.get();
    eng::SceneObject* rewards = h.DoubleCoin->object().parent();
    // The flags each button leaves behind tell which commands it ran, and in which order
    // (Restart clears the trial plane, LevelFailRestart raises the nitro offer).
    const struct {
        const char* where;
        eng::SceneObject* panel;
        const char* button;
        bool tryPlaneAfter;
        bool tryAgainAfter;
    } cases[] = {
        {"pause", pause, game::kPauseRestartButtonName, false, false},
        {"pause", pause, game::kPauseMenuButtonName, true, false},  // a plane on trial stays on trial
        {"loss", failed, game::kRetryButtonName, false, true},
        {"loss", failed, game::kMenuButtonName, false, false},
        {"win", rewards, game::kRetryButtonName, false, false},
        {"win", rewards, game::kMenuButtonName, false, false},
    };
    for (const auto& c : cases) {
        // Both flags are static and would carry over, so each case starts with TryPlane on and
        // TryAgain off, the opposite of what a command would leave. For the loss panel's retry,
        // ending with off and on shows that both commands ran.
        meta::GameCurrency::TryPlane = true;
        play::HUDHandle::TryAgain = false;
        buttonIn(c.panel, c.button).onClick.invoke();
        EXPECT_EQ(bool(meta::GameCurrency::TryPlane), c.tryPlaneAfter) << c.where << " " << c.button;
        EXPECT_EQ(bool(play::HUDHandle::TryAgain), c.tryAgainAfter) << c.where << " " << c.button;
    }
    EXPECT_NO_THROW(buttonIn(pause, game::kResumeButtonName));
    EXPECT_NO_THROW(buttonIn(rewards, "Double Coin Button"));
    // The nitro offer's buttons get their listeners from the HUD itself.
    EXPECT_FALSE(h.NitoPanel->activeSelf());
}

TEST_F(TestCourse, InFlightTheCameraButtonCyclesThePlanesCamerasAndTheNitroButtonShowsItsStock) {
    tap();
    ASSERT_TRUE(walkToPlane());
    boardThroughHud();
    eng::SceneObject* pl = plane();
    ASSERT_TRUE(pl);
    auto* cameras = pl->getComponent<flight::ChangeCamera>();
    ASSERT_TRUE(cameras);
    ASSERT_EQ(cameras->Cameras.size(), 1 + library()->planeParts().cameras.size());
    eng::SceneObject& hudObject = hud().object();
    eng::ui::Button& cameraButton = buttonIn(&hudObject, game::kCameraButtonName);
    EXPECT_TRUE(cameraButton.object().activeInHierarchy());
    cameraButton.onClick.invoke();
    EXPECT_EQ(cameras->index, 1);
    // One press has to land on index 1 with the other cameras off; two active at once would leave
    // the choice to the brain.
    for (std::size_t i = 0; i < cameras->Cameras.size(); ++i) EXPECT_EQ(cameras->Cameras[i]->activeSelf(), i == 1) << i;

    // A fresh store holds no charge: the ad button covers the disabled nitro button.
    eng::SceneObject* nitro = hudObject.findChild(game::kNitroName);
    ASSERT_TRUE(nitro && nitro->activeInHierarchy());
    step();
    EXPECT_FALSE(buttonIn(nitro, game::kNitroButtonName).interactable);
    EXPECT_TRUE(nitro->findChild(game::kNitroAdButtonName)->activeSelf());
}

}  // namespace content::test
