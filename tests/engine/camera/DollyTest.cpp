// Dolly track paths (by distance, through the waypoints) and the cart that
// runs along them.
#include <gtest/gtest.h>

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/DollyCart.h"
#include "engine/camera/DollyTrack.h"
#include "engine/math/Vector.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace eng::test {
namespace {

struct DollyFixture : EngineFixture {
    explicit DollyFixture(std::vector<Vec3> points, bool looped = false) {
        engine.addSystem<CameraRegistry>();
        SceneObject& t = scene->createObject("Track");
        track = &t.addComponent<DollyTrack>();
        track->setWaypoints(std::move(points));
        track->setLooped(looped);
        cart = &scene->createObject("Cart").addComponent<DollyCart>();
        cart->track = track;
    }
    Vec3 cartPosition() const { return cart->placement().position(); }
    DollyTrack* track = nullptr;
    DollyCart* cart = nullptr;
};

// Collinear waypoints, unevenly spaced: distance along the path is z.
std::vector<Vec3> straightLine() { return {{0, 0, 0}, {0, 0, 10}, {0, 0, 100}}; }

TEST(DollyTrack, PositionsAreNormalisedByDistanceAndPassTheWaypoints) {
    DollyFixture f(straightLine());
    EXPECT_NEAR(f.track->pathLength(), 100.0f, 1e-3f);
    for (float p : {0.0f, 0.05f, 0.1f, 0.3f, 0.5f, 0.9f, 1.0f})
        EXPECT_NEAR(f.track->evaluatePosition(p).z, 100.0f * p, 0.02f) << p;
    EXPECT_EQ(f.track->evaluatePosition(-1.0f), Vec3(0, 0, 0));  // clamped on an open track
    EXPECT_NEAR(f.track->evaluatePosition(2.0f).z, 100.0f, 1e-4f);
    EXPECT_NEAR(angleBetween(f.track->evaluateTangent(0.5f), Vec3(0, 0, 1)), 0.0f, 0.01f);

    // A looped square: by symmetry each corner is a quarter of the way round.
    DollyFixture loop({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    for (int corner = 0; corner < 4; ++corner)
        EXPECT_NEAR(magnitude(loop.track->evaluatePosition(0.25f * corner) - loop.track->waypoints()[corner]), 0.0f,
                    0.02f)
            << corner;
    EXPECT_NEAR(magnitude(loop.track->evaluatePosition(1.25f) - Vec3(10, 0, 0)), 0.0f, 0.02f);  // wraps
    EXPECT_GT(loop.track->pathLength(), 40.0f * 0.9f);  // rounded corners: near the square's 40

    // The track object's placement moves the whole path.
    f.track->placement().setPosition({5, 0, 0});
    EXPECT_NEAR(magnitude(f.track->evaluatePosition(0.5f) - Vec3(5, 0, 50)), 0.0f, 0.02f);
}

TEST(DollyCart, MovesBySpeedOverTimeAndFollowsASpeedChange) {
    DollyFixture f(straightLine());
    f.cart->speed = 10.0f;
    f.step();  // first frame places the cart at the start, then one frame of travel
    f.cart->setPosition(0.0f);
    f.steps(180);  // 3 s at 10 units/s
    EXPECT_NEAR(f.cart->position, 0.3f, 1e-4f);
    EXPECT_NEAR(f.cartPosition().z, 30.0f, 0.05f);

    f.cart->speed = 0.5f;  // slowed, as a course's start does
    f.steps(120);
    EXPECT_NEAR(f.cart->position, 0.31f, 1e-4f);
    f.cart->speed = 20.0f;  // restored to a faster speed
    f.steps(120);
    EXPECT_NEAR(f.cart->position, 0.71f, 1e-4f);
    EXPECT_NEAR(f.cartPosition().z, 71.0f, 0.05f);
    // It faces along the path.
    EXPECT_NEAR(angleBetween(f.cart->placement().forward(), Vec3(0, 0, 1)), 0.0f, 0.01f);

    f.steps(120);  // would pass the end: it stops at exactly 1
    EXPECT_FLOAT_EQ(f.cart->position, 1.0f);
    EXPECT_NEAR(f.cartPosition().z, 100.0f, 1e-3f);

    f.cart->speed = -50.0f;  // backwards, and it stops at the start
    f.steps(180);
    EXPECT_FLOAT_EQ(f.cart->position, 0.0f);
}

TEST(DollyCart, CanMoveInThePhysicsTickAndStandsStillAtTimeScaleZero) {
    DollyFixture f(straightLine());
    f.cart->updateMoment = DollyCart::UpdateMoment::PhysicsTick;
    f.cart->speed = 100.0f;  // one unit per physics tick
    f.step(0.01);  // no physics tick yet
    EXPECT_FLOAT_EQ(f.cart->position, 0.0f);
    f.step(0.01);  // the first tick
    EXPECT_NEAR(f.cart->position, 0.02f, 1e-6f);
    f.steps(5, 0.02);
    EXPECT_NEAR(f.cart->position, 0.12f, 1e-5f);

    f.engine.time().setTimeScale(0.0f);
    f.steps(30);
    EXPECT_NEAR(f.cart->position, 0.12f, 1e-5f);
}

TEST(DollyCart, LoopsRoundALoopedTrack) {
    DollyFixture f({{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 0, 10}}, true);
    const float length = f.track->pathLength();
    f.cart->speed = length;  // once round per second
    f.steps(3, 0.25);
    EXPECT_NEAR(f.cart->position, 0.75f, 1e-4f);
    f.steps(2, 0.25);
    EXPECT_NEAR(f.cart->position, 0.25f, 1e-4f);
}

}  // namespace
}  // namespace eng::test
