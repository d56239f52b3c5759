/*
 * Checks the vector helpers, mostly on vectors with whole-number lengths such as 3-4-5 and 3-4-12.
 * Much of it concerns vectors too short to have a direction, for which normalizing gives zero and
 * an angle reads 0 instead of NaN.
 */
#include "engine/math/Vector.h"

#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

using test::vecNear;

TEST(Vector, NormalizingAtOrBelowTheThresholdGivesZero) {
    EXPECT_EQ(normalized(Vec3(1e-6f, 0, 0)), Vec3(0.0f));
    EXPECT_EQ(normalized(Vec3(0.00001f, 0, 0)), Vec3(0.0f));  // exactly the threshold
    EXPECT_EQ(normalized(Vec3(0.0f)), Vec3(0.0f));
    // Just above the threshold the result has full unit length; there is no fade from zero.
    EXPECT_TRUE(vecNear(normalized(Vec3(2e-5f, 0, 0)), Vec3(1, 0, 0)));
    EXPECT_TRUE(vecNear(normalized(Vec3(3, 0, 4)), Vec3(0.6f, 0, 0.8f)));
    EXPECT_EQ(normalized(Vec2(0, 5e-6f)), Vec2(0.0f));
    EXPECT_NEAR(normalized(Vec2(0, 2)).y, 1.0f, 1e-6f);
}

TEST(Vector, MagnitudesAndCrossInTheLeftHandedFrame) {
    EXPECT_FLOAT_EQ(magnitude(Vec3(3, 4, 12)), 13.0f);
    EXPECT_FLOAT_EQ(sqrMagnitude(Vec3(3, 4, 12)), 169.0f);
    EXPECT_FLOAT_EQ(magnitude(Vec2(3, 4)), 5.0f);
    // up × forward = right, as the flight model's frame expects.
    EXPECT_EQ(cross(Vec3(0, 1, 0), Vec3(0, 0, 1)), Vec3(1, 0, 0));
    // By component: 2·6 - 3·5 = -3, 3·4 - 1·6 = 6, 1·5 - 2·4 = -3.
    EXPECT_EQ(cross(Vec3(1, 2, 3), Vec3(4, 5, 6)), Vec3(-3, 6, -3));
}

TEST(Vector, MoveTowardsTable) {
    struct Case { Vec3 from, to; float d; Vec3 expected; };
    // The first gap is 5 long, so a step of 1 covers a fifth of it and gives (0.6, 0.8, 0). Steps
    // of 5 and 50 both end on the target, and a zero gap must not be divided by its length.
    const Case cases[] = {
        {{0, 0, 0}, {3, 4, 0}, 1, {0.6f, 0.8f, 0}},
        {{0, 0, 0}, {3, 4, 0}, 5, {3, 4, 0}},
        {{0, 0, 0}, {3, 4, 0}, 50, {3, 4, 0}},
        {{1, 1, 1}, {1, 1, 1}, 0, {1, 1, 1}},
        {{0, 0, 10}, {0, 0, 0}, 2.5f, {0, 0, 7.5f}},
    };
    for (const Case& c : cases) EXPECT_TRUE(vecNear(moveTowards(c.from, c.to, c.d), c.expected));
}

TEST(Vector, AngleBetweenTable) {
    struct Case { Vec3 a, b; float expected; };
    // Length does not affect the angle, except that the zero vector and the one of length 1e-20
    // read 0, even though the latter is perpendicular to its partner.
    const Case cases[] = {
        {{1, 0, 0}, {0, 1, 0}, 90},  {{1, 0, 0}, {-2, 0, 0}, 180}, {{1, 0, 0}, {1, 1, 0}, 45},
        {{0, 0, 5}, {0, 0, 1}, 0},   {{0, 0, 0}, {1, 0, 0}, 0},    {{1e-20f, 0, 0}, {0, 1, 0}, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(angleBetween(c.a, c.b), c.expected, 1e-3f);
}

}  // namespace
}  // namespace eng
