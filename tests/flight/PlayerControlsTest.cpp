// The player's flight controls on the test plane (gravity off, no wheels):
// nothing happens before boarding, the stick asks for an attitude, the
// registry names reach the flight model, and the centre-of-mass marker.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "flight/HandleArrowMovement.h"
#include "tests/flight/FlightTestSupport.h"

namespace flight::test {
namespace {

constexpr float kDeg2Rad = 0.0174532924f;

struct PlayerControlsTest : FlightFixture {
    TestPlane plane;
    AeroplaneUserControl4Axis* controls = nullptr;

    void build(eng::Vec3 eulerDegrees = {0, 0, 0}, bool boarded = true) {
        PlaneSetup setup;
        setup.gravity = false;
        setup.wheels = false;
        plane = buildTestPlane(*scene, {0.0f, 300.0f, 0.0f}, eng::fromEuler(eulerDegrees), setup);
        controls = &plane.object->addComponent<AeroplaneUserControl4Axis>();
        controls->CanControl = boarded;
    }
    const AeroplaneController& model() const { return *plane.controller; }
};

TEST_F(PlayerControlsTest, BeforeBoardingTheFlightModelIsNeverCalled) {
    build({0, 0, -20}, /*boarded=*/false);
    setAxis(input(), "Vertical", 1.0f);
    setAxis(input(), "Mouse X", 1.0f);
    steps(50);
    EXPECT_EQ(engine.time().targetFrameRate(), 60);
    EXPECT_EQ(controls->rb.get(), plane.body);
    EXPECT_EQ(model().Throttle(), 0.0f);
    EXPECT_EQ(model().EnginePower(), 0.0f);
    EXPECT_EQ(model().RollAngle(), 0.0f) << "not even the angles are read";
    EXPECT_EQ(plane.body->velocity(), eng::Vec3(0.0f));

    controls->CanControl = true;
    step();
    EXPECT_GT(model().Throttle(), 0.0f);
    EXPECT_GT(plane.body->velocity().z, 0.0f);
}

TEST_F(PlayerControlsTest, FullStickRightOnALevelPlaneAsksForFullRollAndYaw) {
    build();
    setAxis(input(), "Mouse X", 1.0f);
    setAxis(input(), "Horizontal", 1.0f);
    steps(2);
    EXPECT_EQ(model().RollInput(), 1.0f) << "80 degrees in radians, 1.396, clamped";
    EXPECT_EQ(model().YawInput(), 1.0f);
    EXPECT_EQ(model().Throttle(), 0.0f) << "an unset throttle axis reads 0";
    EXPECT_FALSE(model().AirBrakes());
}

TEST_F(PlayerControlsTest, ACentredStickWhileBankedRollsBackThroughTheControls) {
    build({0, 0, -0.3f * 57.2957795f});  // 0.3 rad, right wing down
    step();
    // The first call still saw the initial angle of 0: an input of exactly 0
    // hands the roll to the flight model's own auto-level.
    EXPECT_NEAR(model().RollInput(), -0.3f * 0.2f, 1e-5f);
    const float pitchAngle = model().PitchAngle();
    step();
    EXPECT_NEAR(model().RollInput(), 0.0f - 0.3f, 1e-5f) << "the stick asks for wings level";
    // The nose is level, so the pitch difference is exactly 0 and the flight
    // model's auto-level adds its turn pitch for the bank.
    ASSERT_EQ(pitchAngle, 0.0f);
    const float bank = std::sin(model().RollAngle());
    EXPECT_NEAR(model().PitchInput(), -(bank * bank * 0.5f), 1e-6f);
}

TEST_F(PlayerControlsTest, KeysWAndDTogetherReachTheFlightModelAsPitchRollAndYaw) {
    build();
    scene->createObject("Keys").addComponent<HandleArrowMovement>();
    input().pressKey("w");
    input().pressKey("d");
    steps(2);  // the keys are read in the frame tick, the axes in the next physics tick
    const float diagonal = std::sqrt(0.5f);
    EXPECT_NEAR(model().RollInput(), diagonal * 80.0f * kDeg2Rad, 1e-5f);
    EXPECT_NEAR(model().PitchInput(), diagonal * 80.0f * kDeg2Rad, 1e-5f);
    EXPECT_NEAR(model().YawInput(), diagonal, 1e-6f);
}

TEST_F(PlayerControlsTest, ThrottleAxisAndBrakeButtonPassThrough) {
    build();
    setAxis(input(), "Vertical", -0.25f);
    step();
    EXPECT_EQ(model().ThrottleInput(), -0.25f);
    EXPECT_FALSE(model().AirBrakes());
    input().axes().createButton("Fire1")->press();
    setAxis(input(), "Vertical", 0.75f);
    step();
    EXPECT_EQ(model().ThrottleInput(), 0.75f);
    EXPECT_TRUE(model().AirBrakes());
}

TEST_F(PlayerControlsTest, TheCentreOfMassFollowsItsMarkerEveryTick) {
    build({0, 90, 0});
    eng::SceneObject& marker = plane.object->createChild("Com");
    marker.placement().setLocalPosition({0.0f, -0.1f, 0.4f});
    controls->Com = &marker;
    step();
    const eng::Vec3 first = plane.body->centerOfMass();
    EXPECT_NEAR(first.y, -0.1f, 1e-5f);
    EXPECT_NEAR(first.z, 0.4f, 1e-5f);
    marker.placement().setLocalPosition({0.0f, 0.0f, -0.3f});
    step();
    EXPECT_NEAR(plane.body->centerOfMass().z, -0.3f, 1e-5f);
}

}  // namespace
}  // namespace flight::test
