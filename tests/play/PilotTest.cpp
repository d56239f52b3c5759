// The pilot on foot and the boarding: the joystick thresholds, stopping on
// release, walking relative to the camera, the run-up "Magnitude", the
// ground hold, footsteps, the enter-plane button shown by the plane's
// trigger volume, and boarding with and without its animation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/math/Rotation.h"
#include "tests/play/PlayTestSupport.h"

namespace play::test {
namespace {

// These helpers go through GameManager's handle on each call, so they need startRun to have
// spawned the pilot first. Magnitude is the animator parameter that the walk transitions test,
// kept apart from the controller's own SmoothInputMagnitude.
class PilotTest : public PlayFixture {
protected:
    eng::Vec3 pilotAt() const { return pilot().placement().position(); }
    float magnitude() const { return pilot().animator->getFloat("Magnitude"); }
    eng::SceneObject& mainCamera() const { return brain->object(); }
};

// One stick position and whether it must move the pilot. The joystick has no dead zone in these
// tests, so such small values still reach the controller's own threshold.
struct DeflectionCase {
    const char* name;
    eng::Vec2 stick;
    bool walks;
};

class Deflection : public PilotTest, public ::testing::WithParamInterface<DeflectionCase> {};

TEST_P(Deflection, OfAtMostOneTenthNeitherTurnsNorMovesThePilot) {
    const DeflectionCase& c = GetParam();
    startRun();
    runFor(0.5);  // settled on the ground
    const eng::Vec3 from = pilotAt();
    const eng::Quat facing = pilot().placement().rotation();
    setStick(c.stick);
    runFor(1.0);
    const eng::Vec3 moved = pilotAt() - from;
    // Height is left out, so a remainder of vertical settling cannot pass for walking.
    const float horizontal = std::hypot(moved.x, moved.z);
    EXPECT_GT(pilot().CurrentSpeed, 0.0f) << "the speed still builds up";
    if (c.walks) {
        EXPECT_GT(horizontal, 0.1f);
        EXPECT_FALSE(eng::quatEquals(pilot().placement().rotation(), facing));
    } else {
        EXPECT_LT(horizontal, 1e-4f);
        EXPECT_TRUE(eng::quatEquals(pilot().placement().rotation(), facing));
    }
}

// (0.1, 0) sits on the boundary itself and must not walk. (0.07, 0.07) is about 0.099 long, so it
// stays below the limit although its components add up to 0.14.
INSTANTIATE_TEST_SUITE_P(Pilot, Deflection,
                         ::testing::Values(DeflectionCase{"ExactlyOneTenth", {0.1f, 0.0f}, false},
                                           DeflectionCase{"DiagonalBelowOneTenth", {0.07f, 0.07f}, false},
                                           DeflectionCase{"JustAbove", {0.11f, 0.0f}, true},
                                           DeflectionCase{"FullRight", {1.0f, 0.0f}, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PilotTest, WalksAlongTheCameraHeadingAtOnceWhileTheBodyStillTurns) {
    startRun();
    runFor(0.5);
    // With the camera turned by 90 degrees, forward on the stick means +x in the world, so a move
    // along +x can only have taken its direction from the camera.
    mainCamera().placement().setRotation(eng::fromEuler({0.0f, 90.0f, 0.0f}));
    const eng::Vec3 from = pilotAt();
    setStick({0.0f, 1.0f});  // straight ahead on the stick: the camera's heading
    // A single frame matters here: after more of them the body would have caught up and the two
    // headings could not be told apart.
    step();
    const eng::Vec3 moved = pilotAt() - from;
    EXPECT_GT(moved.x, 0.0f);
    EXPECT_NEAR(moved.z, 0.0f, 1e-5f) << "the move takes the target heading, not the smoothed one";
    const float heading = pilot().placement().eulerAngles().y;
    EXPECT_GT(heading, 1.0f);
    EXPECT_LT(heading, 89.0f) << "the body turns by critical damping";
    runFor(1.0);
    EXPECT_NEAR(pilot().placement().eulerAngles().y, 90.0f, 0.5f);
}

TEST_F(PilotTest, ReleasingTheStickStopsWalkingAtOnceButNotFalling) {
    LevelOptions o;
    // High enough to stay in the air for the 1.1 s or so that the test runs, so falling can be
    // checked apart from walking.
    o.pilotSpawn = {0.0f, 60.0f, 0.0f};
    startRun(o);
    setStick({0.0f, 1.0f});
    runFor(0.6);
    ASSERT_GT(pilot().CurrentSpeed, 1.0f);
    setStick({0.0f, 0.0f});
    step();
    // Exactly zero after one frame: the speed is dropped at once, while the animator's Magnitude
    // eases down after a release.
    EXPECT_EQ(pilot().CurrentSpeed, 0.0f);
    const eng::Vec3 at = pilotAt();
    const eng::Quat facing = pilot().placement().rotation();
    runFor(0.5);
    EXPECT_FLOAT_EQ(pilotAt().x, at.x);
    EXPECT_FLOAT_EQ(pilotAt().z, at.z);
    EXPECT_TRUE(eng::quatEquals(pilot().placement().rotation(), facing));
    EXPECT_LT(pilotAt().y, at.y - 1.0f) << "still falling";
}

struct FallCase {
    const char* name;
    float spawnHeight;
    bool grounded;
};

class Fall : public PilotTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Fall, IsHeldAtMinusTwoOnTheGroundAndAccumulatesInTheAir) {
    const FallCase& c = GetParam();
    LevelOptions o;
    o.pilotSpawn = {0.0f, c.spawnHeight, 0.0f};
    startRun(o);
    const float dt = static_cast<float>(kFrame);
    runFor(1.0);
    EXPECT_EQ(pilot().isGrounded, c.grounded);
    if (c.grounded) {
        // Three frames in a row must show the same value. Without the hold each frame would add
        // another Gravity * dt, and the second comparison would already fail.
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(pilot().velocity.y, -2.0f + pilot().Gravity * dt) << "held, then one frame of gravity";
            step();
        }
        EXPECT_NEAR(pilotAt().y, 0.0f, 0.05f);
    } else {
        // Comparing with the frame before, not with a formula for the whole fall, keeps the check
        // independent of the frame in which the fall began.
        const float before = pilot().velocity.y;
        EXPECT_LT(before, -9.0f) << "about a second of free fall";
        step();
        EXPECT_FLOAT_EQ(pilot().velocity.y, before + pilot().Gravity * dt);
    }
}

// From 0.05 the pilot lands well within the second that is waited; from 200 he is still falling
// after it.
INSTANTIATE_TEST_SUITE_P(Pilot, Fall,
                         ::testing::Values(FallCase{"OnTheGround", 0.05f, true}, FallCase{"HighUp", 200.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PilotTest, MagnitudePassesOneOnlyAfterTwoSecondsOfStrongInputAndNeverPassesOneAndAHalf) {
    startRun();
    setStick({0.0f, 1.0f});
    float highest = 0.0f;
    // -1 means not seen yet. If Magnitude never passes 1 the value stays -1, and the comparison
    // with 2 after the loop fails too.
    float firstAboveOneAt = -1.0f;
    for (int frame = 0; frame < 250; ++frame) {  // 5 s
        step();
        const float m = magnitude();
        highest = std::max(highest, m);
        // Taken from the controller's own timer and not from the frame count, because the
        // two-second rule is stated on that timer.
        if (m > 1.0f && firstAboveOneAt < 0.0f) firstAboveOneAt = pilot().timeElapsed;
        if (pilot().timeElapsed <= 2.0f) {
            ASSERT_LE(m, 1.0f) << "frame " << frame;
        }
        ASSERT_LE(m, 1.5f) << "frame " << frame;
    }
    EXPECT_GT(firstAboveOneAt, 2.0f);
    // Equality and not just a bound: within the five seconds the run-up must reach its ceiling and
    // stop exactly there.
    EXPECT_EQ(highest, 1.5f);
    EXPECT_EQ(pilot().SmoothInputMagnitude, 1.0f);

    setStick({0.0f, 0.5f});  // below 0.8: the run-up ends
    // Long enough for the smoothed magnitude to come down from 1 to 0.5, which the last check
    // needs: it takes one frame of Acceleration off exactly 0.5.
    runFor(0.3);
    EXPECT_EQ(pilot().timeElapsed, 0.0f);
    EXPECT_FLOAT_EQ(magnitude(), pilot().SmoothInputMagnitude);
    setStick({0.0f, 0.0f});
    step();
    EXPECT_NEAR(magnitude(), 0.5f - static_cast<float>(kFrame) * pilot().Acceleration, 1e-5f) << "eases toward 0";
}

TEST_F(PilotTest, TheWalkingAnimationPlaysFootsteps) {
    startRun();
    // This name hides the fixture's steps(int) inside the test body; runFor still reaches the
    // member function.
    eng::AudioSource& steps = *pilot().FootStep;
    runFor(1.0);
    EXPECT_FALSE(steps.isPlaying()) << "standing";
    setStick({0.0f, 1.0f});
    // The Walk clip fires its first footstep event 0.25 s in, so half a second covers the change
    // of state and one footstep.
    runFor(0.5);
    EXPECT_TRUE(pilot().animator->isInState("Walk"));
    EXPECT_TRUE(steps.isPlaying());
}

TEST_F(PilotTest, ThePlanesTriggerVolumeShowsTheEnterButtonWhileThePilotIsInside) {
    startRun();
    // The spawned plane is remembered and the handle cleared, so finding the handle set again
    // later shows that the trigger volume wrote it. plane() must not be called while it is null.
    eng::SceneObject* parked = gm->PlaneObject.get();
    gm->PlaneObject = nullptr;
    EXPECT_FALSE(shown(hud->EnterPlaneButton));

    setStick({0.0f, 1.0f});  // toward the plane, 20 ahead; its volume starts 13 ahead
    // The limit of 200 frames is 4 s of walking, so a button that never appears fails the check
    // below instead of hanging the run.
    int frames = 0;
    while (!shown(hud->EnterPlaneButton) && frames++ < 200) step();
    EXPECT_TRUE(shown(hud->EnterPlaneButton));
    // The pilot's capsule has a radius of 0.4, so it meets the volume at 13 when his centre is
    // near 12.6, hence 12 and not 13 here.
    EXPECT_GT(pilotAt().z, 12.0f);
    EXPECT_EQ(gm->PlaneObject.get(), parked) << "the plane whose volume the pilot entered";

    setStick({0.0f, -1.0f});
    // Each leg counts its own frames; a count left over from the last leg would cut this one
    // short.
    frames = 0;
    while (shown(hud->EnterPlaneButton) && frames++ < 200) step();
    EXPECT_FALSE(shown(hud->EnterPlaneButton));
    EXPECT_LT(pilotAt().z, 13.0f);

    setStick({0.0f, 1.0f});
    frames = 0;
    while (!shown(hud->EnterPlaneButton) && frames++ < 200) step();
    EXPECT_TRUE(shown(hud->EnterPlaneButton)) << "re-entering shows it again";
}

// The parameter is LevelOptions::haveAnimation: with true a figure boards over the stairs, with
// false there is none. The hand-over and its timing must be the same for both.
class Boarding : public PilotTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Boarding, HandsOverAtOnceAndStartsTheFlightPhaseHalfASecondLater) {
    LevelOptions o;
    o.haveAnimation = GetParam();
    startRun(o);
    runFor(1.0);  // the AI planes are held by now
    EnterPlane& enter = *plane().getComponent<EnterPlane>();
    eng::RigidBody& body = *plane().getComponent<eng::RigidBody>();
    auto& controls = *plane().getComponent<flight::AeroplaneUserControl4Axis>();
    // Held by reference across the boarding, so the same AI plane is followed from engine power 0
    // to its release.
    auto& aiModel = *gm->AiPlanesList.front()->getComponent<flight::AeroplaneController>();
    eng::SceneObject& stairPos = *enter.PlayerStairPos;
    EXPECT_TRUE(body.isKinematic()) << "parked";
    EXPECT_FALSE(shown(enter.FollowCamera));
    EXPECT_FALSE(controls.CanControl);
    EXPECT_EQ(aiModel.m_MaxEnginePower, 0.0f);

    boardNow();
    EXPECT_FALSE(shown(pilot().object())) << "the pilot is hidden";
    // Between the press and the flight phase neither set of controls is on screen.
    for (const auto& c : hud->CharacterUI) EXPECT_FALSE(shown(c));
    for (const auto& c : hud->PlaneUI) EXPECT_FALSE(shown(c));
    EXPECT_FALSE(shown(hud->EnterPlaneButton));
    EXPECT_TRUE(shown(enter.FollowCamera));
    EXPECT_TRUE(controls.CanControl) << "steerable from the press on";
    EXPECT_EQ(flight::PlaneInfoHud::instance->Player.get(), &plane());
    EXPECT_FALSE(body.isKinematic());
    EXPECT_EQ(enter.StairAnimator->getBool("Entering"), o.haveAnimation);
    EXPECT_EQ(shown(enter.CameraTrackParent), o.haveAnimation);
    if (o.haveAnimation) {
        ASSERT_EQ(stairPos.childCount(), 1u);
        eng::SceneObject& figureObject = stairPos.child(0);
        EXPECT_EQ(figureObject.name(), "PilotFigure");
        // The figure hangs under the stair position without an offset of its own, so both position
        // and heading must match.
        EXPECT_TRUE(near(figureObject.placement().position(), stairPos.placement().position()));
        EXPECT_TRUE(eng::quatEquals(figureObject.placement().rotation(), stairPos.placement().rotation()));
        eng::Animator& figureAnimator = *figureObject.getComponent<eng::Animator>();
        EXPECT_TRUE(figureAnimator.applyRootMotion);
        // Compared by identity: the template gives the figure an idle set, which boarding must
        // have replaced with this one.
        EXPECT_EQ(figureAnimator.controller(), figureAnimation);
    } else {
        EXPECT_EQ(stairPos.childCount(), 0u) << "no figure";
    }

    // boardNow has already run one frame and 0.44 s adds 22, so these checks stand 0.46 s after
    // the press. The next 0.1 s brings 0.56 s, which closes in on the half second from both sides.
    runFor(0.44);
    // buildCamera starts the brain on PhysicsTick, so a LateTick found here was written by the
    // game.
    EXPECT_EQ(brain->updateMethod, eng::CameraBrain::UpdateMethod::LateTick);
    EXPECT_EQ(aiModel.m_MaxEnginePower, 0.0f);
    EXPECT_TRUE(shown(gm->ThirdPersonBound));
    runFor(0.1);
    EXPECT_EQ(brain->updateMethod, eng::CameraBrain::UpdateMethod::PhysicsTick);
    EXPECT_EQ(brain->blendUpdateMethod, eng::CameraBrain::UpdateMethod::PhysicsTick);
    for (const auto& c : hud->PlaneUI) EXPECT_TRUE(shown(c));
    for (const auto& c : hud->CharacterUI) EXPECT_FALSE(shown(c));
    // Released planes get a power from 15 to 19, not the 40 of their template.
    EXPECT_GE(aiModel.m_MaxEnginePower, 15.0f) << "the AI planes are released";
    EXPECT_LE(aiModel.m_MaxEnginePower, 19.0f);
    EXPECT_FALSE(shown(enter.CameraTrackParent));
    EXPECT_FALSE(shown(gm->ThirdPersonBound));
    EXPECT_FALSE(shown(pilot().object())) << "never back within the run";
}

INSTANTIATE_TEST_SUITE_P(Pilot, Boarding, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithAnimation" : "WithoutAnimation"; });

}  // namespace
}  // namespace play::test
