// Rigid bodies: integration against closed forms (free fall, drag, forces,
// torques), the pose mirror with the placement, fresh reads inside the physics
// tick, kinematic bodies, centre of mass and explosion force.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/gtc/quaternion.hpp>

#include "engine/math/Rotation.h"
#include "engine/physics/CapsuleCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace eng::test {
namespace {

// Sets up bodies with known mass, size and pose, runs fixed steps, and compares the result with
// formulas worked out for the step the engine takes, so many expected values contain kDt rather
// than exact continuous time. The expectations rest on fifty steps to the second. Pose and
// velocity are also read between steps and inside the physics tick, because a write through the
// body or the placement must show at once on both sides and in ray casts. Later tests change
// colliders, parents and kinematic state on live bodies. This constant is the gravity the world is
// expected to start with.
constexpr float kG = 9.81f;

// Each test starts with a fresh world, but the cases looped over inside one test share it. That is
// why several loops destroy their body and run a step before the next case builds another at the
// same place.
struct RigidBodyTest : PhysicsFixture, ::testing::Test {};

TEST_F(RigidBodyTest, FreeFallMatchesTheClosedFormForAnyMass) {
    // Semi-implicit Euler: v_n = −g·n·dt exactly; y_n = y0 − g·dt²·n(n+1)/2,
    // which is within g·dt·t/2 of the analytic y0 − g·t²/2.
    struct Case {
        float mass;
        int steps;
    };
    // At 100 steps t is 2 s: the stepped sum falls 9.81 * 0.0004 * 5050 = 19.82 and the analytic
    // curve 19.62. The gap of 0.196 is exactly g·dt·t/2, the bound used below, with 2e-3 added for
    // rounding.
    for (const Case c : {Case{0.5f, 1}, Case{1.0f, 10}, Case{20.0f, 50}, Case{3.0f, 100}}) {
        SCOPED_TRACE(testing::Message() << "mass " << c.mass << ", steps " << c.steps);
        RigidBody& body = boxBody("Faller", {0.0f, 500.0f, 0.0f}, Vec3(1.0f), c.mass, true);
        steps(c.steps);
        const float t = static_cast<float>(c.steps) * kDt;
        const float n = static_cast<float>(c.steps);
        // The tolerance scales with the speed, since float rounding grows with the value.
        EXPECT_NEAR(body.velocity().y, -kG * t, 1e-4f * (1.0f + kG * t));
        EXPECT_NEAR(body.position().y, 500.0f - kG * kDt * kDt * n * (n + 1.0f) / 2.0f, 2e-3f);
        EXPECT_NEAR(body.position().y, 500.0f - 0.5f * kG * t * t, 0.5f * kG * kDt * t + 2e-3f);
        EXPECT_FLOAT_EQ(body.position().x, 0.0f);
        // the placement follows the body after every step
        EXPECT_NEAR(body.placement().position().y, body.position().y, 1e-4f);
        body.object().destroy();
        step();
    }
}

TEST_F(RigidBodyTest, GravityOffOrChangedOnTheWorld) {
    RigidBody& still = boxBody("Still", {0.0f, 10.0f, 0.0f}, Vec3(1.0f), 1.0f, false);
    RigidBody& moon = boxBody("Moon", {5.0f, 10.0f, 0.0f}, Vec3(1.0f), 1.0f, true);
    // Set after both bodies exist, so the change has to reach bodies that are already live, and
    // still leave alone the one with gravity off.
    world->setGravity({0.0f, -1.62f, 0.0f});
    steps(50);
    EXPECT_EQ(still.velocity(), Vec3(0.0f));
    EXPECT_FLOAT_EQ(still.position().y, 10.0f);
    // Fifty steps make one second, so the speed equals the acceleration.
    EXPECT_NEAR(moon.velocity().y, -1.62f, 1e-4f);
}

TEST_F(RigidBodyTest, DragScalesVelocityByOneMinusDragTimesStepNeverBelowZero) {
    struct Case {
        float drag;
        float factor;  // per step
    };
    // With a step of 0.02, drag 10 gives a factor of 0.8, so x goes 4, 3.2, 2.56. Drag 50 gives
    // exactly 0. Drag 1000 would give -19 and throw the body backwards, so the factor has to be
    // held at 0.
    for (const Case c : {Case{0.0f, 1.0f}, Case{0.5f, 1.0f - 0.5f * kDt}, Case{10.0f, 1.0f - 10.0f * kDt},
                         Case{50.0f, 0.0f}, Case{1000.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.drag);
        RigidBody& body = boxBody("Dragged", {0.0f, 0.0f, 0.0f});
        body.setDrag(c.drag);
        body.setAngularDrag(c.drag);
        body.setVelocity({4.0f, 0.0f, -2.0f});
        body.setAngularVelocity({0.0f, 3.0f, 0.0f});
        step();
        EXPECT_NEAR(body.velocity().x, 4.0f * c.factor, 1e-5f);
        EXPECT_NEAR(body.velocity().z, -2.0f * c.factor, 1e-5f);
        EXPECT_NEAR(body.angularVelocity().y, 3.0f * c.factor, 1e-5f);
        // A second step shows that the factor applies to the current velocity, not to the one
        // first set.
        step();
        EXPECT_NEAR(body.velocity().x, 4.0f * c.factor * c.factor, 1e-5f);
        body.object().destroy();
        step();
    }
}

TEST_F(RigidBodyTest, ForceModes) {
    // (mode, value, mass, expected velocity change after one step)
    struct Case {
        ForceMode mode;
        float value;
        float mass;
        float expected;
        // True for the modes that change the velocity within the addForce call; the others wait
        // for the next step.
        bool immediate;
    };
    // Force and Impulse divide by the mass, Acceleration and VelocityChange do not. For mass 2,
    // Force 10 gives 10 * 0.02 / 2 = 0.1 and Acceleration 10 gives 0.2, while Impulse 3 gives 1.5
    // and VelocityChange 3 gives 3.
    for (const Case c : {Case{ForceMode::Force, 10.0f, 2.0f, 10.0f * kDt / 2.0f, false},
                         Case{ForceMode::Force, 40.0f, 1.0f, 40.0f * kDt, false},
                         Case{ForceMode::Acceleration, 10.0f, 2.0f, 10.0f * kDt, false},
                         Case{ForceMode::Impulse, 3.0f, 2.0f, 1.5f, true},
                         Case{ForceMode::VelocityChange, 3.0f, 2.0f, 3.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << " mass " << c.mass);
        RigidBody& body = boxBody("Pushed", {0.0f, 0.0f, 0.0f}, Vec3(1.0f), c.mass);
        body.addForce({c.value, 0.0f, 0.0f}, c.mode);
        EXPECT_NEAR(body.velocity().x, c.immediate ? c.expected : 0.0f, 1e-6f) << "at once";
        step();
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f);
        step();  // a continuous force lasts one step only
        EXPECT_NEAR(body.velocity().x, c.expected, 1e-5f);
        body.object().destroy();
        step();
    }
}

TEST_F(RigidBodyTest, ContinuousForceEveryTickAddsFdtOverMPerStep) {
    RigidBody& body = boxBody("Engine", {0.0f, 0.0f, 0.0f}, Vec3(1.0f), 4.0f);
    struct Thruster : Component {
        RigidBody* body = nullptr;
        // Adds the force anew in each tick, because a continuous force is used up by one step.
        void onPhysicsTick() override { body->addForce({0.0f, 0.0f, 8.0f}); }
    };
    // The pointer has to be set before the first step: the tick uses it without a null check.
    body.object().addComponent<Thruster>().body = &body;
    for (int n = 1; n <= 20; ++n) {
        step();
        // Each step adds 8 * 0.02 / 4 = 0.04. The first step already shows it, so the tick must
        // run before the velocities are integrated within the same step.
        ASSERT_NEAR(body.velocity().z, static_cast<float>(n) * 8.0f * kDt / 4.0f, 1e-5f) << "step " << n;
    }
}

TEST_F(RigidBodyTest, TorqueAboutEachAxisGoesThroughTheInertiaOfTheColliders) {
    // A 1 × 2 × 3 box of mass 6: I = m(b² + c²)/12 about each axis.
    const Vec3 inertia(6.0f * (4.0f + 9.0f) / 12.0f, 6.0f * (1.0f + 9.0f) / 12.0f, 6.0f * (1.0f + 4.0f) / 12.0f);
    struct Case {
        Vec3 torque;
        Quat rotation;
        Vec3 expectedSpin;  // world space, after one step
    };
    const Quat quarterY = angleAxis(90.0f, {0.0f, 1.0f, 0.0f});  // body x now along world −z
    // Torque is given in world space. After the quarter turn the body's z axis lies along world x,
    // so a torque about world x meets inertia.z: 2 * 0.02 / 2.5 = 0.016, against 0.00615 unturned.
    for (const Case c : {Case{{2.0f, 0, 0}, Quat(1, 0, 0, 0), {2.0f * kDt / inertia.x, 0, 0}},
                         Case{{0, 2.0f, 0}, Quat(1, 0, 0, 0), {0, 2.0f * kDt / inertia.y, 0}},
                         Case{{0, 0, -2.0f}, Quat(1, 0, 0, 0), {0, 0, -2.0f * kDt / inertia.z}},
                         Case{{2.0f, 0, 0}, quarterY, {2.0f * kDt / inertia.z, 0, 0}},
                         Case{{0, 0, 2.0f}, quarterY, {0, 0, 2.0f * kDt / inertia.x}}}) {
        SCOPED_TRACE(testing::Message() << "torque " << c.torque.x << "," << c.torque.y << "," << c.torque.z);
        RigidBody& body = boxBody("Spun", {0.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 3.0f}, 6.0f);
        body.setRotation(c.rotation);
        // The tensor is reported about the body's own axes, so the rotation just written must not
        // change it.
        EXPECT_NEAR(body.inertiaTensor().x, inertia.x, 1e-4f);
        EXPECT_NEAR(body.inertiaTensor().y, inertia.y, 1e-4f);
        EXPECT_NEAR(body.inertiaTensor().z, inertia.z, 1e-4f);
        body.addTorque(c.torque);
        step();
        const Vec3 w = body.angularVelocity();
        EXPECT_NEAR(w.x, c.expectedSpin.x, 1e-5f);
        EXPECT_NEAR(w.y, c.expectedSpin.y, 1e-5f);
        EXPECT_NEAR(w.z, c.expectedSpin.z, 1e-5f);
        EXPECT_EQ(body.velocity(), Vec3(0.0f)) << "a pure torque does not move the centre";
        body.object().destroy();
        step();
    }
}

TEST_F(RigidBodyTest, WritesAreReadBackFreshInsideThePhysicsTick) {
    // The flight model's pattern: read, write, read again within one call.
    struct Flight : Component {
        RigidBody* body = nullptr;
        // Starts true and, once false, stays false, so a failure in one tick is still visible
        // after the last.
        bool ok = true;
        int ticks = 0;
        void onPhysicsTick() override {
            ++ticks;
            // One unit per second is added in each tick, which makes 10 after ten ticks. A write
            // that was lost or applied twice would change the total.
            const Vec3 v = body->velocity() + Vec3(1.0f, 0.0f, 0.0f);
            body->setVelocity(v);
            ok = ok && body->velocity() == v;
            // Turns 5 degrees about y on top of the rotation just read, so ten ticks make 50
            // degrees. The product is normalised so that rounding does not build up over the
            // ticks.
            const Quat turned = glm::normalize(body->rotation() * angleAxis(5.0f, {0.0f, 1.0f, 0.0f}));
            body->setRotation(turned);
            ok = ok && quatEquals(body->rotation(), turned);
            ok = ok && quatEquals(body->placement().rotation(), turned);
            body->addForce({0.0f, 0.0f, 1.0f});
            ok = ok && body->velocity() == v;  // a continuous force waits for the step
        }
    };
    RigidBody& body = boxBody("Plane", {0.0f, 5.0f, 0.0f});
    Flight& flight = body.object().addComponent<Flight>();
    flight.body = &body;
    steps(10);
    // Without this count the flag would also be true if the tick had never run.
    EXPECT_EQ(flight.ticks, 10);
    EXPECT_TRUE(flight.ok);
    EXPECT_NEAR(body.velocity().x, 10.0f, 1e-4f);
    // The unit force on mass 1 acts once per step: 10 * 0.02 = 0.2.
    EXPECT_NEAR(body.velocity().z, 10.0f * kDt, 1e-4f);
    EXPECT_NEAR(angleBetween(body.rotation(), angleAxis(50.0f, {0.0f, 1.0f, 0.0f})), 0.0f, 0.5f);
}

TEST_F(RigidBodyTest, OutsidePlacementMovesTeleportTheBodyAndKeepItsVelocity) {
    RigidBody& body = boxBody("Teleported", {0.0f, 0.0f, 0.0f});
    body.setVelocity({1.0f, 0.0f, 0.0f});
    step();
    body.placement().setPosition({100.0f, 3.0f, 0.0f});
    EXPECT_NEAR(body.position().x, 100.0f, 1e-4f) << "read before any step";
    step();
    // The velocity of 1 survives the move, so one step adds 1 * 0.02 to the new position and not
    // to the old one.
    EXPECT_NEAR(body.position().x, 100.0f + kDt, 1e-4f);
    EXPECT_NEAR(body.position().y, 3.0f, 1e-4f);
    EXPECT_NEAR(body.velocity().x, 1.0f, 1e-6f);
    // The other direction: a write through the body shows in the placement with no step in
    // between.
    body.setPosition({-5.0f, 0.0f, 0.0f});
    EXPECT_NEAR(body.placement().position().x, -5.0f, 1e-5f);
}

TEST_F(RigidBodyTest, AxesAreTheColumnsOfTheRotationHoweverThePoseWasSet) {
    RigidBody& plain = boxBody("Plain", {0.0f, 0.0f, 0.0f});
    plain.setAngularVelocity({0.3f, 1.1f, -0.7f});
    // Principal axes turned away from the object's: the body's matrix is not the object's.
    SceneObject& bent = object("Bent", {10.0f, 0.0f, 0.0f});
    SceneObject& arm = bent.createChild("Arm");
    // Tilting the arm by 30 degrees turns the principal axes of the mass away from the object's
    // axes. The axes returned must still be those of the object's rotation.
    arm.placement().setLocalRotation(angleAxis(30.0f, {0.0f, 0.0f, 1.0f}));
    arm.addComponent<BoxCollider>(Vec3(4.0f, 1.0f, 1.0f));
    RigidBody& turned = bent.addComponent<RigidBody>();
    turned.setUseGravity(false);
    SceneObject& holder = object("Holder", {-10.0f, 0.0f, 0.0f});
    // This body sits on a child object, so its world rotation can change through its parent with
    // no write to the body itself.
    SceneObject& carried = holder.createChild("Carried");
    carried.addComponent<BoxCollider>();
    RigidBody& child = carried.addComponent<RigidBody>();
    child.setUseGravity(false);

    const Quat tilt = glm::normalize(Quat(0.9f, 0.2f, -0.3f, 0.1f));
    const struct {
        const char* what;
        RigidBody* body;
        // The changes run in list order on shared bodies, so the rows for the plain body build on
        // one another: the outside turn acts on the pose that setRotation left.
        std::function<void()> change;
    } cases[] = {
        {"after spinning steps", &plain, [&] { steps(5); }},
        {"after setRotation", &plain, [&] { plain.setRotation(tilt); }},
        {"after an outside placement turn, before any step", &plain,
         [&] { plain.placement().setRotation(angleAxis(70.0f, {1.0f, 0.0f, 0.0f})); }},
        {"with principal axes off the object's", &turned, [&] { turned.setRotation(tilt); }},
        {"after the parent of its object turned", &child,
         [&] { holder.placement().setRotation(angleAxis(40.0f, {0.0f, 1.0f, 0.0f})); }},
    };
    // One step is run first, so that the changes act on bodies already simulated rather than on
    // ones newly added.
    step();
    for (const auto& c : cases) {
        c.change();
        Vec3 right, up, forward;
        c.body->axes(right, up, forward);
        // glm matrices are indexed by column first, so expected[0] is the image of the x axis,
        // expected[1] of y and expected[2] of z.
        const glm::mat3 expected = glm::mat3_cast(c.body->rotation());
        for (int i = 0; i < 3; ++i) {
            EXPECT_NEAR(right[i], expected[0][i], 1e-5f) << c.what;
            EXPECT_NEAR(up[i], expected[1][i], 1e-5f) << c.what;
            EXPECT_NEAR(forward[i], expected[2][i], 1e-5f) << c.what;
        }
    }
}

TEST_F(RigidBodyTest, ARotationWriteCarriesTheBoundQueriesSee) {
    // A hub and a long arm: the bound's centre is off the centre of mass.
    // Turned between steps, a ray finds the arm's tip only where it now is
    // (queries run before the next step renews bounds).
    SceneObject& o = object("Boom", {0.0f, 0.0f, 0.0f});
    o.addComponent<BoxCollider>(Vec3(1.0f, 0.2f, 1.0f));
    // The arm covers x from 1 to 5, so the 4.5 used below lies half a unit inside its end. Both
    // boxes are 0.2 high, which puts the top face at y = 0.1.
    o.addComponent<BoxCollider>(Vec3(4.0f, 0.2f, 0.2f)).setCenter({3.0f, 0.0f, 0.0f});
    RigidBody& body = o.addComponent<RigidBody>();
    body.setUseGravity(false);
    step();
    for (float degrees : {90.0f, 180.0f, 35.0f}) {
        // No step follows the write. If the stored bound stayed where the last step left it, the
        // ray over the new tip would miss.
        body.setRotation(angleAxis(degrees, {0.0f, 1.0f, 0.0f}));
        const Vec3 tip = body.position() + body.rotation() * Vec3(4.5f, 0.0f, 0.0f);
        RayHit hit;
        ASSERT_TRUE(world->raycast(tip + Vec3(0.0f, 5.0f, 0.0f), {0, -1, 0}, kUnlimited, hit)) << degrees;
        EXPECT_NEAR(hit.point.y, 0.1f, 1e-3f) << degrees;
    }
}

TEST_F(RigidBodyTest, QueriesAfterABodysPoseWriteSeeWhatItCarriesAndWhatMovedBeside) {
    // Between steps a body's own pose write keeps Bullet in step without a
    // pass over everything; what moves with it (its trigger, a body below its
    // object) and what an outside write moved meanwhile must still be seen
    // where they now are.
    SceneObject& carrier = object("Carrier");
    carrier.addComponent<BoxCollider>(Vec3(1.0f, 0.2f, 1.0f));
    RigidBody& body = carrier.addComponent<RigidBody>();
    body.setUseGravity(false);
    SceneObject& zone = carrier.createChild("Zone");
    zone.placement().setLocalPosition({-4.0f, 0.0f, 0.0f});
    zone.addComponent<BoxCollider>(Vec3(1.0f)).setTrigger(true);
    SceneObject& rider = carrier.createChild("Rider");
    // The rider has a body of its own yet hangs below the carrier's object, so a pose write on the
    // carrier moves it as well, although it is not part of the carrier's compound.
    rider.placement().setLocalPosition({4.0f, 0.0f, 0.0f});
    rider.addComponent<BoxCollider>(Vec3(1.0f));
    rider.addComponent<RigidBody>().setUseGravity(false);
    RigidBody& other = boxBody("Other", {0.0f, 0.0f, 20.0f});  // carries nothing, has a trigger
    SceneObject& hatch = other.object().createChild("Hatch");
    hatch.placement().setLocalPosition({3.0f, 0.0f, 0.0f});
    hatch.addComponent<BoxCollider>(Vec3(1.0f)).setTrigger(true);
    SceneObject& post = floor({20.0f, 0.0f, 0.0f}, Vec3(1.0f), "Post");
    step();

    // Drops a ray from 5 above the given point and names what it meets first, or returns
    // "nothing". Ignore lets it see solids, Collide also the triggers.
    const auto hitAt = [&](Vec3 at, TriggerQuery triggers) -> std::string {
        RayHit hit;
        if (!world->raycast(at + Vec3(0.0f, 5.0f, 0.0f), {0, -1, 0}, kUnlimited, hit, kDefaultRaycastLayers, triggers))
            return "nothing";
        return hit.collider->object().name();
    };
    for (float degrees : {90.0f, 200.0f, 35.0f}) {
        SCOPED_TRACE(degrees);
        post.placement().setPosition({20.0f, 0.0f, degrees});  // an outside write first
        // The post's move is still pending when this body writes its own pose. The quick path for
        // that write must not mark the post as up to date, or the next query would look for it at
        // its old place.
        other.setRotation(angleAxis(degrees, {0.0f, 1.0f, 0.0f}));
        EXPECT_EQ(hitAt({20.0f, 0.0f, degrees}, TriggerQuery::Ignore), "Post");
        // Worked out from the body's present pose at each call, so after setPosition it gives the
        // new spot. At 90 degrees the local point (-4, 0, 0) lands at z = 4, and at z = 13 once
        // the body has moved to z = 9.
        const auto carried = [&](Vec3 local) { return body.position() + body.rotation() * local; };
        body.setRotation(angleAxis(degrees, {0.0f, 1.0f, 0.0f}));
        EXPECT_EQ(hitAt(carried({-4.0f, 0.0f, 0.0f}), TriggerQuery::Collide), "Zone");
        EXPECT_EQ(hitAt(carried({4.0f, 0.0f, 0.0f}), TriggerQuery::Ignore), "Rider");
        body.setPosition({0.0f, 0.0f, degrees * 0.1f});
        EXPECT_EQ(hitAt(carried({-4.0f, 0.0f, 0.0f}), TriggerQuery::Collide), "Zone");
        EXPECT_EQ(hitAt(carried({4.0f, 0.0f, 0.0f}), TriggerQuery::Ignore), "Rider");
        // In the 200-degree round the carrier has moved to z = 20, right into this body. The ray
        // still names Other, because its top at 0.5 is above the carrier's at 0.1.
        EXPECT_EQ(hitAt(other.position(), TriggerQuery::Ignore), "Other");
        other.setRotation(angleAxis(-degrees, {0.0f, 1.0f, 0.0f}));  // nothing else pending now
        // The hatch is a trigger on a child object, which a body's own pose write has to carry
        // along even when nothing else is waiting to be brought up to date.
        EXPECT_EQ(hitAt(other.position() + other.rotation() * Vec3(3.0f, 0.0f, 0.0f), TriggerQuery::Collide), "Hatch");
    }
}

TEST_F(RigidBodyTest, KinematicBodiesIgnoreForcesFollowTheirPlacementAndPushOthers) {
    RigidBody& pusher = boxBody("Pusher", {0.0f, 0.0f, 0.0f}, Vec3(1.0f), 1.0f, true);
    // Switched before the pushes below, so that each of them, and the gravity asked for above,
    // meets a kinematic body.
    pusher.setKinematic(true);
    pusher.addForce({100.0f, 0.0f, 0.0f});
    pusher.addTorque({0.0f, 100.0f, 0.0f}, ForceMode::Impulse);
    pusher.setVelocity({5.0f, 0.0f, 0.0f});
    // The facing sides are at x = 0.5 and 1.0, so the boxes do not touch during the first ten
    // steps and neither may move.
    RigidBody& pushed = boxBody("Pushed", {1.5f, 0.0f, 0.0f});
    steps(10);
    EXPECT_EQ(pusher.position(), Vec3(0.0f)) << "forces, gravity and velocity writes do nothing";
    EXPECT_EQ(pushed.position(), Vec3(1.5f, 0.0f, 0.0f));

    for (int i = 1; i <= 30; ++i) {  // slide it into the other at 5 units per second
        // Moves in small steps of 0.1 rather than one jump, so that the pusher meets the other box
        // and has a speed to pass on: 0.1 / 0.02 = 5. At the end its front face is at 3.5.
        pusher.placement().setPosition({0.1f * static_cast<float>(i), 0.0f, 0.0f});
        step();
    }
    EXPECT_NEAR(pusher.position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(pusher.velocity().x, 5.0f, 1e-3f) << "velocity derived from its motion";
    EXPECT_GT(pushed.position().x, 3.4f) << "the dynamic box was pushed out of the way";
    EXPECT_GT(pushed.velocity().x, 1.0f);

    pusher.setKinematic(false);
    // The speed of 5 derived from the slide must not carry over when the body becomes dynamic.
    EXPECT_EQ(pusher.velocity(), Vec3(0.0f)) << "a body turned dynamic starts at rest";
    step();
    EXPECT_LT(pusher.velocity().y, 0.0f) << "and falls";
}

TEST_F(RigidBodyTest, CentreOfMassFromTheCollidersOrSet) {
    // Two equal cubes at x = 0 and x = 2 (one on a child object): centre at x = 1.
    SceneObject& o = object("Dumbbell", {10.0f, 0.0f, 0.0f});
    o.addComponent<BoxCollider>(Vec3(1.0f));
    SceneObject& child = o.createChild("Weight");
    child.placement().setLocalPosition({2.0f, 0.0f, 0.0f});
    child.addComponent<BoxCollider>(Vec3(1.0f));
    RigidBody& body = o.addComponent<RigidBody>();
    body.setUseGravity(false);
    EXPECT_NEAR(body.centerOfMass().x, 1.0f, 1e-5f);
    EXPECT_NEAR(body.worldCenterOfMass().x, 11.0f, 1e-5f);
    // A collider on a child object without a body of its own belongs to the nearest body above it.
    EXPECT_EQ(child.getComponent<BoxCollider>()->attachedRigidBody(), &body);

    // A push through the centre of mass does not turn it; one through the origin does.
    body.addForceAtPosition({0.0f, 0.0f, 10.0f}, body.worldCenterOfMass(), ForceMode::Impulse);
    EXPECT_NEAR(glm::length(body.angularVelocity()), 0.0f, 1e-5f);
    // Moves the centre back to the object's origin at x = 10. The same impulse at x = 11 now has a
    // lever arm of 1 and has to turn the body.
    body.setCenterOfMass({0.0f, 0.0f, 0.0f});
    EXPECT_NEAR(body.worldCenterOfMass().x, 10.0f, 1e-5f);
    body.setVelocity(Vec3(0.0f));
    body.addForceAtPosition({0.0f, 0.0f, 10.0f}, {11.0f, 0.0f, 0.0f}, ForceMode::Impulse);
    // The lever along +x and the push along +z give a torque about -y, hence the absolute value.
    EXPECT_GT(std::abs(body.angularVelocity().y), 0.1f);
    body.resetCenterOfMass();
    EXPECT_NEAR(body.centerOfMass().x, 1.0f, 1e-5f);
    step();
    // Changing the centre of mass must not shift the object itself. The body is still spinning
    // about its centre from the last push, which moves the origin a little, so the tolerance is
    // wide.
    EXPECT_NEAR(body.position().x, 10.0f, 0.2f) << "the object stays where the placement put it";
}

TEST_F(RigidBodyTest, CollidersMayChangeWhileLive) {
    floor();
    RigidBody& body = boxBody("Crate", {0.0f, 3.0f, 0.0f}, Vec3(1.0f), 1.0f, true);
    BoxCollider& box = *body.object().getComponent<BoxCollider>();
    steps(100);
    // Half the height of a unit cube above the floor's top at y = 0; with size 2 the resting
    // height below becomes 1.
    EXPECT_NEAR(body.position().y, 0.5f, 0.02f);
    box.setSize(Vec3(2.0f));  // grows into the floor and climbs out
    steps(100);
    EXPECT_NEAR(body.position().y, 1.0f, 0.02f);
    RayHit hit;
    ASSERT_TRUE(world->raycast({0.0f, 10.0f, 0.0f}, {0, -1, 0}, kUnlimited, hit));
    EXPECT_NEAR(hit.point.y, 2.0f, 0.02f);

    // A collider put under the body joins its compound (and its mass).
    SceneObject& lid = object("Lid", {0.0f, 2.25f, 0.0f});
    lid.addComponent<BoxCollider>(Vec3(2.0f, 0.5f, 2.0f));
    EXPECT_EQ(lid.getComponent<BoxCollider>()->attachedRigidBody(), nullptr);
    lid.setParent(&body.object());
    step();
    EXPECT_EQ(lid.getComponent<BoxCollider>()->attachedRigidBody(), &body);
    // The lid sits above the crate's centre, so the combined centre of mass has to rise once its
    // collider has joined.
    EXPECT_GT(body.centerOfMass().y, 0.1f);

    // Without its rigid body the colliders stay where they are, static.
    body.setEnabled(false);
    // Disabling detaches the collider but does not remove it. The position must then stay exactly
    // the same over the next steps, even though gravity is on for this body.
    EXPECT_EQ(box.attachedRigidBody(), nullptr);
    const Vec3 at = body.placement().position();
    steps(20);
    EXPECT_EQ(body.placement().position(), at);
    body.setEnabled(true);
    EXPECT_EQ(box.attachedRigidBody(), &body);

    // A trigger does not hold anything up.
    box.setTrigger(true);
    lid.getComponent<BoxCollider>()->setTrigger(true);
    steps(30);
    // Thirty steps are 0.6 s, a free fall of about 1.8, enough to take the centre from 1 to below
    // the floor's top.
    EXPECT_LT(body.position().y, 0.0f) << "falls through the floor";
}

TEST_F(RigidBodyTest, ABodyBelowAnotherBodysObjectMovesOnItsOwn) {
    // The child's body registers first; its parent falls, it floats.
    SceneObject& parent = object("Parent", {0.0f, 10.0f, 0.0f});
    SceneObject& child = parent.createChild("Child");
    child.placement().setLocalPosition({3.0f, 0.0f, 0.0f});
    child.addComponent<BoxCollider>();
    // Added before the parent's body, so the child's collider already has a body of its own when
    // the parent's compound is put together, and must not be drawn into it.
    child.addComponent<RigidBody>().setUseGravity(false);
    parent.addComponent<BoxCollider>();
    RigidBody& falling = parent.addComponent<RigidBody>();
    steps(50);
    // One second of free fall is about 5 units, from 10 down to about 5. The child keeps its world
    // position meanwhile, so the step must not drag it along through the hierarchy.
    EXPECT_LT(falling.position().y, 5.5f);
    EXPECT_NEAR(child.placement().position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(child.placement().position().x, 3.0f, 1e-4f);
    EXPECT_EQ(child.getComponent<BoxCollider>()->attachedRigidBody(), child.getComponent<RigidBody>());
}

TEST_F(RigidBodyTest, TheSameSceneRunsTheSameTwice) {
    auto run = [](Journal& out) {
        // Each run builds a whole engine of its own and tears it down on return. The journal
        // belongs to the caller because the listeners keep a pointer to it and may still write
        // during teardown.
        PhysicsFixture f;
        f.floor().addComponent<Listener>(out, "Floor");
        for (int i = 0; i < 6; ++i) {
            // Offset in x, with growing mass and spin, so the pile topples and makes many
            // contacts. That gives differences in the order of work a chance to show.
            RigidBody& b = f.boxBody("Box" + std::to_string(i), {0.3f * static_cast<float>(i), 1.0f + 1.1f * static_cast<float>(i), 0.0f},
                                     Vec3(1.0f), 1.0f + static_cast<float>(i), true);
            b.object().addComponent<Listener>(out, b.object().name());
            b.setAngularVelocity({0.0f, 0.0f, 0.5f * static_cast<float>(i)});
        }
        SceneObject& ball = f.object("Ball", {0.0f, 12.0f, 0.2f});
        ball.addComponent<CapsuleCollider>(0.3f, 1.5f, 2);
        ball.addComponent<RigidBody>();
        f.triggerBox("Zone", {0.0f, 3.0f, 0.0f}, Vec3(3.0f)).addComponent<Listener>(out, "Zone");
        f.steps(150);
        std::vector<float> poses;
        for (const auto& root : f.scene->roots()) {
            const Vec3 p = root->placement().position();
            const Quat q = root->placement().rotation();
            poses.insert(poses.end(), {p.x, p.y, p.z, q.w, q.x, q.y, q.z});
        }
        return poses;
    };
    Journal first, second;
    const std::vector<float> a = run(first);
    const std::vector<float> b = run(second);
    // Exact equality, not a tolerance: a result that depended on addresses, hash order or
    // uninitialised memory could differ in the last bits. The journals also compare the order of
    // the callbacks.
    EXPECT_EQ(a, b) << "bit for bit";
    EXPECT_EQ(first, second);
    // Two empty journals would be equal too, so this makes sure that callbacks really were
    // recorded.
    EXPECT_GT(first.size(), 100u);
}

TEST_F(RigidBodyTest, ExplosionPushesBodiesAwayFromItsCentreWithLinearFalloff) {
    // Unit cubes on the axes around the origin; radius 10, force 100.
    struct Case {
        Vec3 position;
        float nearest;  // distance from the centre to the cube's bounds
    };
    const Case cases[] = {{{3.0f, 0.0f, 0.0f}, 2.5f}, {{0.0f, 0.0f, -6.0f}, 5.5f}, {{0.0f, 8.0f, 0.0f}, 7.5f}};
    std::vector<RigidBody*> bodies;
    for (const Case& c : cases) bodies.push_back(&boxBody("Piece", c.position));
    // Its near side is at 12 - 0.5 = 11.5, outside the radius of 10.
    RigidBody& far = boxBody("Far", {0.0f, 0.0f, 12.0f});
    for (RigidBody* b : bodies) b->addExplosionForce(100.0f, Vec3(0.0f), 10.0f);
    far.addExplosionForce(100.0f, Vec3(0.0f), 10.0f);
    step();
    for (std::size_t i = 0; i < bodies.size(); ++i) {
        SCOPED_TRACE(i);
        const Vec3 away = glm::normalize(cases[i].position);
        // The falloff is measured to the nearest point of the bounds, not to the centre. For the
        // first cube that is 100 * (1 - 0.25) * 0.02 = 1.5; the others get 0.9 and 0.5.
        const float expected = 100.0f * (1.0f - cases[i].nearest / 10.0f) * kDt;  // continuous force, mass 1
        EXPECT_NEAR(glm::dot(bodies[i]->velocity(), away), expected, 1e-4f);
        // What remains after taking away the expected push must be zero, so there is no sideways
        // drift.
        EXPECT_NEAR(glm::length(bodies[i]->velocity() - away * expected), 0.0f, 1e-4f);
    }
    EXPECT_EQ(far.velocity(), Vec3(0.0f)) << "beyond the radius";
}

}  // namespace
}  // namespace eng::test
