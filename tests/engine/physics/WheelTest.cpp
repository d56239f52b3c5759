// Wheels: a plane-sized body on two main wheels and a tail wheel rests on the
// ground without jitter, rolls forward under an engine force or the wheels'
// motor torque, and stops under its brakes.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/physics/WheelCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace eng::test {
namespace {

constexpr float kRadius = 0.3f;
constexpr float kRolling = 0.015f;  // the wheels' default rolling resistance

// The listener sits on the floor, so an empty journal at the end of a test stands for a body that
// was carried by its wheels alone.
struct WheelTest : PhysicsFixture, ::testing::Test {
    WheelTest() {
        floor().addComponent<Listener>(journal, "Floor");
        // The start height puts the wheels just on the ground: the mounts are 0.8 below the body,
        // so at 1.3 they hang at 0.5, which is the 0.2 of suspension plus the 0.3 radius. Change
        // one of these numbers and the others have to follow, or the plane drops before it
        // settles.
        plane = &object("Plane", {0.0f, 1.3f, 0.0f});
        plane->addComponent<BoxCollider>(Vec3(1.0f, 1.0f, 4.0f));
        SceneObject& wings = plane->createChild("Wings");
        wings.addComponent<BoxCollider>(Vec3(8.0f, 0.2f, 1.5f));
        body = &plane->addComponent<RigidBody>();
        for (const Vec3 mount : {Vec3(-1.2f, -0.8f, 0.8f), Vec3(1.2f, -0.8f, 0.8f), Vec3(0.0f, -0.8f, -1.8f)}) {
            SceneObject& w = plane->createChild("Wheel");
            w.placement().setLocalPosition(mount);
            WheelCollider& wheel = w.addComponent<WheelCollider>();
            wheel.setRadius(kRadius);
            wheel.setSuspensionDistance(0.2f);
            wheels.push_back(&wheel);
        }
    }
    struct Thrust : Component {
        RigidBody* body = nullptr;
        float force = 0.0f;
        // Reads the heading anew on each tick, so the push turns with the plane.
        void onPhysicsTick() override { body->addForce(body->placement().forward() * force); }
    };

    SceneObject* plane = nullptr;
    RigidBody* body = nullptr;
    std::vector<WheelCollider*> wheels;
};

TEST_F(WheelTest, APlaneOnThreeWheelsRestsWithoutJitter) {
    steps(100);  // settle
    for (WheelCollider* w : wheels) ASSERT_TRUE(w->isGrounded());
    const Vec3 rest = body->position();
    const Quat attitude = body->rotation();
    float drift = 0.0f, speed = 0.0f, spin = 0.0f;
    // Keeps the largest value over 150 steps (3 s), because a twitch that swings back would not
    // show in a comparison of the first and last pose.
    for (int i = 0; i < 150; ++i) {
        step();
        drift = std::max(drift, glm::length(body->position() - rest));
        speed = std::max(speed, glm::length(body->velocity()));
        spin = std::max(spin, glm::length(body->angularVelocity()));
    }
    EXPECT_LT(drift, 1e-3f);
    EXPECT_LT(speed, 1e-3f);
    EXPECT_LT(spin, 1e-3f);
    EXPECT_LT(angleBetween(attitude, body->rotation()), 0.05f);
    EXPECT_NEAR(rest.y, 1.3f, 0.05f) << "held up by the springs, near full extension";
    float load = 0.0f;
    for (WheelCollider* w : wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->groundHit(hit));
        EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
        EXPECT_EQ(hit.collider->object().name(), "Floor");
        load += hit.force;
    }
    EXPECT_NEAR(load, 9.81f, 0.05f) << "together the wheels carry the weight";
    EXPECT_TRUE(journal.empty()) << "the fuselage never touches the ground";
}

TEST_F(WheelTest, RollsForwardUnderEngineForceOrMotorTorque) {
    struct Case {
        float engineForce;
        float motorTorque;  // on each wheel
    };
    // The three cases share one plane, so each begins by undoing what the last one left: pose,
    // both velocities and motor torque.
    for (const Case c : {Case{5.0f, 0.0f}, Case{2.0f, 0.0f}, Case{0.0f, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << "engine " << c.engineForce << ", motor " << c.motorTorque);
        body->setPosition({0.0f, 1.3f, 0.0f});
        body->setRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
        body->setVelocity(Vec3(0.0f));
        body->setAngularVelocity(Vec3(0.0f));
        for (WheelCollider* w : wheels) w->setMotorTorque(0.0f);
        // Settles on the springs with no drive, so that the timed run below starts from rest.
        steps(50);
        Thrust& thrust = plane->addComponent<Thrust>();
        thrust.body = body;
        thrust.force = c.engineForce;
        for (WheelCollider* w : wheels) w->setMotorTorque(c.motorTorque);
        const float y = body->position().y;
        steps(100);  // 2 s
        // Torque over radius is the force at the tyre: 0.3 on each of three 0.3 wheels pushes with
        // 3. Rolling resistance takes 0.015 * 9.81 = 0.147 off, so after 2 s the speed should be
        // about 5.71.
        const float push = c.engineForce + 3.0f * c.motorTorque / kRadius;
        const float expected = (push - kRolling * 9.81f) * 2.0f;  // mass 1
        EXPECT_NEAR(body->velocity().z, expected, 0.05f * expected);
        EXPECT_NEAR(body->velocity().x, 0.0f, 0.02f);
        EXPECT_NEAR(body->position().y, y, 0.01f) << "still on its wheels";
        EXPECT_GT(wheels[0]->rpm(), 0.0f);
        // Without this the next case would be pushed by two engines.
        thrust.destroy();
    }
    EXPECT_TRUE(journal.empty());
}

TEST_F(WheelTest, BrakesStopARollingPlaneAndAKinematicPlaneIgnoresItsWheels) {
    steps(50);
    body->setVelocity({0.0f, 0.0f, 8.0f});
    // Stopping from 8 within the 150 steps (3 s) takes an average deceleration of at least 2.7.
    for (WheelCollider* w : wheels) w->setBrakeTorque(2.0f);
    steps(150);
    EXPECT_NEAR(glm::length(body->velocity()), 0.0f, 1e-2f);

    body->setKinematic(true);
    for (WheelCollider* w : wheels) w->setMotorTorque(5.0f);
    // Compared exactly below: a kinematic body must not creep at all, even with torque on its
    // wheels.
    const Vec3 parked = body->position();
    steps(50);
    EXPECT_EQ(body->position(), parked);
}

}  // namespace
}  // namespace eng::test
