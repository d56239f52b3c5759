// The character mover: standing on a floor, sliding along a wall, falling off
// a ledge, steps and slopes, as a pilot's controller drives it (a walking move
// and a gravity move per frame).
#include <gtest/gtest.h>

#include <cmath>

#include "engine/math/Rotation.h"
#include "engine/physics/CharacterMover.h"
#include "tests/engine/physics/PhysicsTestSupport.h"

namespace eng::test {
namespace {

struct CharacterMoverTest : PhysicsFixture, ::testing::Test {
    // A pilot whose feet are at the object's position: capsule 2 high, radius 0.5.
    CharacterMover& pilot(Vec3 feet) {
        SceneObject& o = object("Pilot", feet);
        CharacterMover& mover = o.addComponent<CharacterMover>(0.5f, 2.0f);
        mover.setCenter({0.0f, 1.0f, 0.0f});
        return mover;
    }
    // One frame as the pilot's controller runs it: the fall speed is held at
    // −2 while grounded, then the walk (if any), then gravity.
    static constexpr float kFrame = 1.0f / 60.0f;
    void walk(CharacterMover& mover, Vec3 velocity, float& fall) {
        if (mover.isGrounded() && fall < 0.0f) fall = -2.0f;
        if (velocity != Vec3(0.0f)) mover.move(velocity * kFrame);
        fall -= 9.81f * kFrame;
        mover.move({0.0f, fall * kFrame, 0.0f});
    }
};

TEST_F(CharacterMoverTest, StandsOnAFloorAndIsGroundedAfterMovingDown) {
    floor();  // top at y = 0
    CharacterMover& mover = pilot({0.0f, 0.5f, 0.0f});
    EXPECT_FALSE(mover.isGrounded());
    float fall = 0.0f;
    for (int i = 0; i < 60; ++i) walk(mover, Vec3(0.0f), fall);
    EXPECT_TRUE(mover.isGrounded());
    EXPECT_EQ(mover.collisionFlags() & CharacterMover::kBelow, CharacterMover::kBelow);
    EXPECT_NEAR(mover.placement().position().y, 0.0f, 0.02f) << "feet on the floor, not in it";
    EXPECT_FLOAT_EQ(fall, -2.0f - 9.81f * kFrame) << "the fall speed does not build up";
    mover.move({0.0f, 0.0f, 0.0f});
    EXPECT_FALSE(mover.isGrounded()) << "grounded means the last move touched something below";
}

TEST_F(CharacterMoverTest, SlidesAlongAWallItWalksInto) {
    floor();
    floor({2.0f, 2.0f, 0.0f}, {1.0f, 4.0f, 40.0f}, "Wall");  // its face at x = 1.5
    CharacterMover& mover = pilot({0.0f, 0.0f, 0.0f});
    float fall = 0.0f;
    const Vec3 diagonal = glm::normalize(Vec3(1.0f, 0.0f, 1.0f)) * 6.0f;
    for (int i = 0; i < 120; ++i) walk(mover, diagonal, fall);
    const Vec3 at = mover.placement().position();
    EXPECT_NEAR(at.x, 1.0f, 0.03f) << "stopped by the wall, a radius away from it";
    EXPECT_GT(at.z, 0.9f * 2.0f * 6.0f / std::sqrt(2.0f)) << "kept going along it";
    EXPECT_NEAR(at.y, 0.0f, 0.02f);
    mover.move(diagonal / 60.0f);
    EXPECT_NE(mover.collisionFlags() & CharacterMover::kSides, 0u);
}

TEST_F(CharacterMoverTest, FallsOffALedge) {
    floor({0.0f, -0.5f, -5.0f}, {10.0f, 1.0f, 10.0f}, "Ledge");  // ends at z = 0
    CharacterMover& mover = pilot({0.0f, 0.0f, -2.0f});
    float fall = 0.0f;
    for (int i = 0; i < 10; ++i) walk(mover, Vec3(0.0f), fall);
    ASSERT_TRUE(mover.isGrounded());
    bool left = false;
    float lowest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        walk(mover, {0.0f, 0.0f, 4.0f}, fall);
        if (mover.placement().position().z > 0.6f && !mover.isGrounded()) left = true;
        lowest = std::min(lowest, mover.placement().position().y);
    }
    EXPECT_TRUE(left);
    EXPECT_FALSE(mover.isGrounded());
    EXPECT_LT(lowest, -2.0f) << "and keeps falling";
    EXPECT_LT(fall, -5.0f);
}

TEST_F(CharacterMoverTest, ClimbsLowStepsAndGentleSlopesButNotHighStepsOrSteepOnes) {
    struct Case {
        const char* what;
        float rise;     // step height, or slope angle in degrees
        bool slope;
        bool climbs;
    };
    for (const Case c : {Case{"low step", 0.2f, false, true}, Case{"high step", 0.6f, false, false},
                         Case{"gentle slope", 25.0f, true, true}, Case{"steep slope", 60.0f, true, false}}) {
        SCOPED_TRACE(c.what);
        SceneObject& ground = floor();
        SceneObject& obstacle = object("Obstacle");
        if (c.slope) {  // a long ramp rising toward +z from z = 2
            obstacle.addComponent<BoxCollider>(Vec3(10.0f, 0.2f, 20.0f));
            obstacle.placement().setRotation(angleAxis(-c.rise, {1.0f, 0.0f, 0.0f}));
            const Vec3 down = obstacle.placement().rotation() * Vec3(0.0f, 0.0f, -10.0f);
            obstacle.placement().setPosition(Vec3(0.0f, -0.1f, 2.0f) - down);
        } else {  // a block from z = 2 on, `rise` high
            obstacle.addComponent<BoxCollider>(Vec3(10.0f, c.rise, 10.0f));
            obstacle.placement().setPosition({0.0f, c.rise / 2.0f, 7.0f});
        }
        CharacterMover& mover = pilot({0.0f, 0.0f, 0.0f});
        float fall = 0.0f;
        for (int i = 0; i < 10; ++i) walk(mover, Vec3(0.0f), fall);
        for (int i = 0; i < 90; ++i) walk(mover, {0.0f, 0.0f, 3.0f}, fall);
        const Vec3 at = mover.placement().position();
        if (c.climbs) {
            EXPECT_GT(at.z, 3.5f);
            EXPECT_GT(at.y, 0.15f);
        } else {
            EXPECT_LT(at.z, 2.0f);
            EXPECT_NEAR(at.y, 0.0f, 0.05f);
        }
        for (SceneObject* o : {&ground, &obstacle, &mover.object()}) o->destroy();
        step();
    }
}

TEST_F(CharacterMoverTest, GetsOutOfGeometryItStartsInAndIgnoresTriggers) {
    floor();
    triggerBox("Zone", {0.0f, 1.0f, 3.0f}, Vec3(4.0f));
    CharacterMover& mover = pilot({0.0f, -0.4f, 0.0f});  // feet sunk into the floor
    mover.move({0.0f, -0.01f, 0.0f});
    EXPECT_NEAR(mover.placement().position().y, 0.0f, 0.03f);
    float fall = 0.0f;
    for (int i = 0; i < 60; ++i) walk(mover, {0.0f, 0.0f, 3.0f}, fall);
    EXPECT_GT(mover.placement().position().z, 2.8f) << "walked straight through the trigger";
}

}  // namespace
}  // namespace eng::test
