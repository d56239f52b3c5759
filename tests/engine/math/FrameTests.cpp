#include "engine/math/Frame.h"

#include "engine/math/Rotation.h"
#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <random>

namespace eng {
namespace {

using test::vecNear;

TEST(Frame, DirectionsOfAPlaneTurnedRight) {
    Quat yaw90 = fromEuler(Vec3(0, 90, 0));
    EXPECT_TRUE(vecNear(transformDirection(yaw90, Vec3(0, 0, 1)), Vec3(1, 0, 0)));  // nose points +x
    EXPECT_TRUE(vecNear(inverseTransformDirection(yaw90, Vec3(1, 0, 0)), Vec3(0, 0, 1)));
    EXPECT_TRUE(vecNear(inverseTransformDirection(yaw90, Vec3(0, 0, 1)), Vec3(-1, 0, 0)));  // world +z is to its left
    // A plane banked 30° right (right wing down) sees world up tilted toward
    // its raised left wing, and its own up leans toward world +x.
    Quat bankRight = fromEuler(Vec3(0, 0, -30));
    EXPECT_TRUE(vecNear(inverseTransformDirection(bankRight, Vec3(0, 1, 0)), Vec3(-0.5f, 0.8660254f, 0)));
    EXPECT_TRUE(vecNear(transformDirection(bankRight, Vec3(0, 1, 0)), Vec3(0.5f, 0.8660254f, 0)));
}

TEST(Frame, DirectionAndPointRoundTrips) {
    std::mt19937 rng(99);
    std::uniform_real_distribution<float> u(-10.0f, 10.0f);
    std::uniform_real_distribution<float> s(0.2f, 4.0f);
    for (int i = 0; i < 200; ++i) {
        Quat rot = fromEuler(Vec3(u(rng) * 36, u(rng) * 36, u(rng) * 36));
        Vec3 v(u(rng), u(rng), u(rng)), pos(u(rng), u(rng), u(rng)), scale(s(rng), s(rng), s(rng));
        ASSERT_TRUE(vecNear(inverseTransformDirection(rot, transformDirection(rot, v)), v, 1e-4f));
        ASSERT_TRUE(vecNear(transformDirection(rot, inverseTransformDirection(rot, v)), v, 1e-4f));
        ASSERT_TRUE(vecNear(inverseTransformPoint(pos, rot, scale, transformPoint(pos, rot, scale, v)), v, 1e-3f));
    }
}

TEST(Frame, PointsUseScaleThenRotationThenPosition) {
    Vec3 pos(10, 0, 0);
    Quat yaw90 = fromEuler(Vec3(0, 90, 0));
    Vec3 scale(2, 3, 4);
    EXPECT_TRUE(vecNear(transformPoint(pos, yaw90, scale, Vec3(0, 0, 1)), Vec3(14, 0, 0)));
    EXPECT_TRUE(vecNear(transformPoint(pos, yaw90, scale, Vec3(1, 1, 0)), Vec3(10, 3, -2)));
    EXPECT_TRUE(vecNear(inverseTransformPoint(pos, yaw90, scale, Vec3(14, 0, 0)), Vec3(0, 0, 1)));
    // A flattened axis maps back to 0 rather than to an infinity.
    Vec3 flat = inverseTransformPoint(Vec3(0.0f), Quat(1, 0, 0, 0), Vec3(1, 0, 1), Vec3(1, 2, 3));
    EXPECT_TRUE(vecNear(flat, Vec3(1, 0, 3)));
}

}  // namespace
}  // namespace eng
