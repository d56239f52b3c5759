// A whole flight of the test plane with the default tuning, flown through the
// player's controls the way the stick and throttle widgets would: full
// throttle on the runway, lift-off, a climb with the stick back, a banked
// turn with the stick to one side, and the plane levelling itself once the
// stick is centred.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "tests/flight/FlightTestSupport.h"

namespace flight::test {
namespace {

struct FlightSanityTest : FlightFixture {
    TestPlane plane;

    void stick(float x, float y) {
        setAxis(input(), "Mouse X", x);
        setAxis(input(), "Mouse Y", y);
        setAxis(input(), "Horizontal", x);
    }
    float heading() const { return eng::toEuler(plane.body->rotation()).y; }
    bool anyWheelGrounded() const {
        for (const eng::WheelCollider* w : plane.wheels)
            if (w->isGrounded()) return true;
        return false;
    }
    // Flies for `seconds`, calling `each` after every frame.
    template <class F>
    void fly(double seconds, F&& each) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            step();
            each();
        }
    }
    void fly(double seconds) {
        fly(seconds, [] {});
    }
};

TEST_F(FlightSanityTest, DefaultTunedPlaneTakesOffClimbsTurnsAndLevelsItself) {
    buildRunway(*scene);
    plane = buildTestPlane(*scene, {0.0f, 1.15f, 0.0f});
    auto& controls = plane.object->addComponent<AeroplaneUserControl4Axis>();
    const AeroplaneController& model = *plane.controller;

    // Parked: the wheels carry it and it stays where it is.
    fly(2.0);
    ASSERT_TRUE(anyWheelGrounded());
    for (const eng::WheelCollider* w : plane.wheels) EXPECT_EQ(w->motorTorque(), 0.18f);
    EXPECT_LT(eng::magnitude(plane.body->velocity()), 0.05f);

    // Boarded, full throttle, stick centred.
    controls.CanControl = true;
    stick(0.0f, 0.0f);
    setAxis(input(), "Vertical", 1.0f);
    double liftOffTime = -1.0;
    float liftOffSpeed = 0.0f;
    double t = 0.0;
    fly(40.0, [&] {
        t += kFrame;
        if (liftOffTime < 0.0 && !anyWheelGrounded() && plane.body->position().y > 3.0f) {
            liftOffTime = t;
            liftOffSpeed = model.ForwardSpeed();
        }
    });
    std::printf("lift-off after %.1f s at %.1f units/s; after 40 s: height %.1f, speed %.1f\n", liftOffTime,
                liftOffSpeed, plane.body->position().y, model.ForwardSpeed());
    EXPECT_EQ(model.Throttle(), 1.0f);
    ASSERT_GT(liftOffTime, 0.0) << "never left the runway";
    EXPECT_GT(liftOffSpeed, 40.0f);
    EXPECT_GT(plane.body->position().y, 10.0f);
    EXPECT_LT(std::fabs(model.RollAngle()), 0.05f) << "wings level on the climb-out";

    // Stick back: the nose comes up and the plane climbs.
    const float heightBeforeClimb = plane.body->position().y;
    stick(0.0f, -0.3f);
    fly(10.0);
    std::printf("climb: pitch %.3f rad, height %.1f -> %.1f, speed %.1f\n", model.PitchAngle(), heightBeforeClimb,
                plane.body->position().y, model.ForwardSpeed());
    EXPECT_LT(model.PitchAngle(), -0.2f) << "nose up";
    EXPECT_GT(plane.body->position().y, heightBeforeClimb + 50.0f);

    // Stick to the right: it banks right and turns right.
    float lastHeading = heading();
    float turned = 0.0f;
    float largestBank = 0.0f;
    stick(0.6f, 0.0f);
    fly(5.0, [&] {
        largestBank = std::max(largestBank, model.RollAngle());
        turned += eng::deltaAngle(lastHeading, heading());
        lastHeading = heading();
    });
    std::printf("turn: bank %.3f rad (largest %.3f), heading turned %.1f deg, height %.1f, speed %.1f\n",
                model.RollAngle(), largestBank, turned, plane.body->position().y, model.ForwardSpeed());
    EXPECT_NEAR(model.RollAngle(), 0.6f * 80.0f * 0.0174532924f, 0.1f) << "right wing down, about the bank asked for";
    EXPECT_LT(largestBank, 1.0f) << "no wild overshoot";
    EXPECT_GT(turned, 60.0f) << "turned right";
    EXPECT_GT(plane.body->position().y, 30.0f);

    // Stick centred: wings and nose come back level.
    stick(0.0f, 0.0f);
    fly(15.0);
    std::printf("level: roll %.4f rad, pitch %.4f rad, height %.1f, speed %.1f\n", model.RollAngle(),
                model.PitchAngle(), plane.body->position().y, model.ForwardSpeed());
    EXPECT_LT(std::fabs(model.RollAngle()), 0.05f);
    EXPECT_LT(std::fabs(model.PitchAngle()), 0.1f);
    EXPECT_GT(plane.body->position().y, 30.0f);
    EXPECT_GT(model.ForwardSpeed(), 50.0f);
}

}  // namespace
}  // namespace flight::test
