// Contacts: begin once, then continue every step; the impulse of a landing
// is the momentum it stopped; both sides see the contact from their side; a
// compound body gets one callback per step; an object may destroy itself (or
// the other side) inside its contact callback.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/physics/HeightFieldCollider.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace eng::test {
namespace {

struct ContactTest : PhysicsFixture, ::testing::Test {
    SceneObject& ground = floor();
    Listener& groundLog = ground.addComponent<Listener>(journal, "Floor");
};

TEST_F(ContactTest, ADroppedBoxReportsAnImpulseOfItsMassTimesItsSpeedChange) {
    struct Case {
        float mass;
        float height;  // of the box's bottom face
    };
    for (const Case c : {Case{1.0f, 2.0f}, Case{5.0f, 5.0f}, Case{0.2f, 10.0f}}) {
        SCOPED_TRACE(testing::Message() << "mass " << c.mass << ", height " << c.height);
        journal.clear();
        RigidBody& box = boxBody("Box", {0.0f, c.height + 0.5f, 0.0f}, Vec3(1.0f), c.mass, true);
        Listener& log = box.object().addComponent<Listener>(journal, "Box");
        steps(200);
        ASSERT_EQ(log.begins.size(), 1u);
        const Contact& landing = log.begins.front();
        const float speed = std::sqrt(2.0f * 9.81f * c.height);
        EXPECT_NEAR(landing.relativeVelocity.y, speed, 0.1f * speed) << "the floor rising toward the box";
        // The landing stops the box: Δv is its speed at impact.
        EXPECT_NEAR(landing.impulse.y, c.mass * landing.relativeVelocity.y, 0.15f * c.mass * speed);
        EXPECT_NEAR(std::hypot(landing.impulse.x, landing.impulse.z), 0.0f, 0.05f * c.mass * speed);
        EXPECT_EQ(landing.other, ground.getComponent<BoxCollider>());
        EXPECT_EQ(landing.otherBody, nullptr);
        EXPECT_EQ(landing.body, &box);
        ASSERT_GT(landing.pointCount, 0u);
        EXPECT_NEAR(landing.points[0].normal.y, 1.0f, 1e-3f) << "from the floor toward the box";
        EXPECT_NEAR(landing.points[0].point.y, 0.0f, 0.05f);

        // The floor saw the same contact, from its side.
        ASSERT_EQ(groundLog.begins.size(), 1u);
        EXPECT_NEAR(groundLog.begins.front().impulse.y, -landing.impulse.y, 1e-4f);
        EXPECT_EQ(groundLog.begins.front().otherBody, &box);

        // At rest it keeps touching, every step, carrying its weight.
        ASSERT_GT(log.stays.size(), 100u);
        EXPECT_NEAR(log.stays.back().impulse.y, c.mass * 9.81f * kDt, 0.2f * c.mass * 9.81f * kDt);
        EXPECT_EQ(countOf(journal, "Box begin Floor"), 1);
        EXPECT_EQ(countOf(journal, "Box stay Floor") + 1 + countOf(journal, "Box begin Floor"),
                  countOf(journal, "Floor stay Box") + 1 + countOf(journal, "Floor begin Box"));

        box.object().destroy();
        groundLog.begins.clear();
        step();
    }
}

TEST_F(ContactTest, ACompoundBodyGetsOneContactPerStepNamingItsHarderHitCollider) {
    SceneObject& plane = object("Plane", {0.0f, 1.0f, 0.0f});
    plane.addComponent<BoxCollider>(Vec3(1.0f, 0.5f, 3.0f));
    SceneObject& wing = plane.createChild("Wing");
    wing.placement().setLocalPosition({0.0f, -0.5f, 0.0f});
    wing.addComponent<BoxCollider>(Vec3(6.0f, 0.1f, 1.0f));
    RigidBody& body = plane.addComponent<RigidBody>();
    Listener& log = plane.addComponent<Listener>(journal, "Plane");
    steps(100);
    ASSERT_EQ(log.begins.size(), 1u);
    EXPECT_EQ(log.begins.front().collider, wing.getComponent<BoxCollider>()) << "the wing is what touches";
    EXPECT_EQ(log.begins.front().body, &body);
    EXPECT_GT(log.stays.size(), 50u);
    EXPECT_EQ(log.stays.size(), static_cast<std::size_t>(countOf(journal, "Floor stay Wing")));
    EXPECT_EQ(countOf(journal, "Plane begin Floor"), 1);
    EXPECT_EQ(countOf(journal, "Floor begin Wing"), 1);
}

TEST_F(ContactTest, TwoBodiesSeeOppositeImpulses) {
    RigidBody& a = boxBody("A", {-2.0f, 3.0f, 0.0f});
    RigidBody& b = boxBody("B", {2.0f, 3.0f, 0.0f});
    Listener& logA = a.object().addComponent<Listener>(journal, "A");
    Listener& logB = b.object().addComponent<Listener>(journal, "B");
    a.setVelocity({5.0f, 0.0f, 0.0f});
    b.setVelocity({-5.0f, 0.0f, 0.0f});
    steps(60);
    ASSERT_EQ(logA.begins.size(), 1u);
    ASSERT_EQ(logB.begins.size(), 1u);
    EXPECT_LT(logA.begins.front().impulse.x, -1.0f) << "A was pushed back";
    EXPECT_NEAR(logA.begins.front().impulse.x, -logB.begins.front().impulse.x, 1e-4f);
    EXPECT_NEAR(logA.begins.front().relativeVelocity.x, -10.0f, 0.5f);
    EXPECT_EQ(logA.begins.front().otherBody, &b);
    EXPECT_EQ(countOf(journal, "A begin B"), 1);
}

TEST_F(ContactTest, AnObjectMayDestroyItselfInsideItsOwnContactCallback) {
    RigidBody& crasher = boxBody("Crasher", {0.0f, 3.0f, 0.0f}, Vec3(1.0f), 1.0f, true);
    Listener& log = crasher.object().addComponent<Listener>(journal, "Crasher");
    Handle<SceneObject> handle(&crasher.object());
    log.onBegin = [&](const Contact& c) {
        if (glm::length(c.impulse) > 1.0f) c.collider->object().destroy();
    };
    steps(100);
    EXPECT_FALSE(handle.get());
    EXPECT_EQ(journal, (Journal{"Floor begin Crasher", "Crasher begin Floor"}));
    EXPECT_EQ(world->bodyCount(), 0u);
    EXPECT_EQ(world->colliderCount(), 1u);
}

TEST_F(ContactTest, ASideDestroyedByTheOtherSidesCallbackHearsNothingMore) {
    groundLog.onBegin = [](const Contact& c) { c.other->object().destroy(); };
    RigidBody& box = boxBody("Box", {0.0f, 1.0f, 0.0f}, Vec3(1.0f), 1.0f, true);
    box.object().addComponent<Listener>(journal, "Box");
    steps(60);
    EXPECT_EQ(journal, (Journal{"Floor begin Box"}));
    EXPECT_EQ(world->bodyCount(), 0u);
}

// A plane-sized body diving at several times its own size per step onto flat
// terrain stays above it instead of passing through.
TEST_F(ContactTest, AFastBodyDoesNotTunnelThroughTheGround) {
    std::vector<float> heights(32 * 32, 0.0f);
    object("Terrain", {-64.0f, 0.0f, -64.0f}).addComponent<HeightFieldCollider>().setHeights(32, 32, 4.0f, heights);
    for (const float speed : {60.0f, 150.0f, 300.0f}) {
        RigidBody& body = boxBody("Diver", {0.0f, 20.0f, 0.0f}, {1.0f, 0.6f, 4.0f}, 1.0f, true);
        body.setVelocity({10.0f, -speed, 0.0f});
        steps(60);
        EXPECT_GT(body.position().y, -0.5f) << "diving at " << speed;
        body.object().destroy();
        step();
    }
}

// A plane's compound (fuselage, wings, tail) with its wide boarding trigger
// diving steeply into a height field: the thin parts would be pushed out
// sideways, so the sweep must catch what the wings' span hides, and the
// trigger must not make the body look bigger than its solids.
struct DiveTest : PhysicsFixture, ::testing::Test {
    RigidBody& plane(Vec3 at, float pitchDown, bool withTrigger) {
        SceneObject& o = object("Plane", at);
        o.placement().setRotation(angleAxis(pitchDown, {1.0f, 0.0f, 0.0f}));
        o.addComponent<BoxCollider>(Vec3(0.6f, 0.6f, 4.0f));
        o.addComponent<BoxCollider>(Vec3(6.0f, 0.1f, 1.0f));
        o.addComponent<BoxCollider>(Vec3(2.0f, 0.1f, 0.6f)).setCenter({0.0f, 0.0f, -1.8f});
        if (withTrigger) {
            auto& zone = o.addComponent<BoxCollider>(Vec3(9.6f, 3.6f, 7.6f));
            zone.setCenter({0.0f, 0.3f, -0.2f});
            zone.setTrigger(true);
        }
        RigidBody& body = o.addComponent<RigidBody>();
        body.setUseGravity(true);
        return body;
    }
};

TEST_F(DiveTest, ASteepDiveIntoTheTerrainCollides) {
    std::vector<float> heights(32 * 32, 0.0f);
    object("Terrain", {-64.0f, 0.0f, -64.0f}).addComponent<HeightFieldCollider>().setHeights(32, 32, 4.0f, heights);
    struct Case {
        float speed, pitchDown;
        bool trigger;
    };
    for (const Case c : {Case{80.0f, 80.0f, true}, Case{80.0f, 45.0f, true}, Case{80.0f, 80.0f, false},
                         Case{40.0f, 60.0f, true}, Case{150.0f, 70.0f, true}}) {
        RigidBody& body = plane({0.0f, 30.0f, 0.0f}, c.pitchDown, c.trigger);
        const float down = c.pitchDown * kDeg2Rad;
        body.setVelocity(Vec3(0.0f, -std::sin(down), std::cos(down)) * c.speed);
        steps(90);
        EXPECT_GT(body.position().y, -0.3f) << "diving at " << c.speed << " u/s, " << c.pitchDown << " degrees"
                                            << (c.trigger ? ", with the trigger" : "");
        body.object().destroy();
        step();
    }
}

}  // namespace
}  // namespace eng::test
