/*
 * Pins down the scalar helpers with small tables of inputs and expected results. They cover
 * stepping toward a value, wrapping angles and ranges, and blends whose parameter is held to 0..1.
 * The rows concentrate on the edges: exact landings, half turns, negative input and empty ranges.
 */
#include "engine/math/Scalar.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(Scalar, MoveTowardsTable) {
    struct Case { float a, b, d, expected; };
    const Case cases[] = {
        {0, 10, 3, 3},       // step toward a larger target
        {10, 0, 3, 7},       // step toward a smaller target
        {0, 10, 15, 10},     // a step longer than the gap lands on the target
        {0, 3, 3, 3},        // a gap equal to the step lands exactly
        {0, -2, 0.5f, -0.5f},
        {5, 5, 0, 5},
        {0, 10, -1, -1},     // a negative step moves away
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(moveTowards(c.a, c.b, c.d), c.expected) << c.a << " -> " << c.b << " by " << c.d;
}

TEST(Scalar, DeltaAngleTable) {
    struct Case { float current, target, expected; };
    // Results lie in (-180, 180]. A half turn reads as +180 whichever way it is given, so 0 to
    // -180 and 0 to 540 both yield 180, while 181 is already shorter backwards at -179.
    const Case cases[] = {
        {0, 90, 90},    {0, 270, -90},  {350, 10, 20},  {10, 350, -20}, {0, 180, 180},
        {0, -180, 180}, {720, 0, 0},    {-170, 170, -20}, {90, 90, 0},  {0, 540, 180},
        {0, 181, -179}, {45, -45, -90},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(deltaAngle(c.current, c.target), c.expected, 1e-4f) << c.current << " -> " << c.target;
}

TEST(Scalar, RepeatWrapsIntoRange) {
    EXPECT_FLOAT_EQ(repeat(370.0f, 360.0f), 10.0f);
    // A remainder that keeps the sign of its input, as std::fmod does, would give -10 here; the
    // wrapped result is never negative.
    EXPECT_FLOAT_EQ(repeat(-10.0f, 360.0f), 350.0f);
    EXPECT_FLOAT_EQ(repeat(5.0f, 2.5f), 0.0f);
    EXPECT_FLOAT_EQ(repeat(-0.5f, 2.0f), 1.5f);
}

TEST(Scalar, ClampedBlends) {
    EXPECT_FLOAT_EQ(lerp(0, 10, 0.25f), 2.5f);
    EXPECT_FLOAT_EQ(lerp(0, 10, 2.0f), 10.0f);
    EXPECT_FLOAT_EQ(lerp(0, 10, -1.0f), 0.0f);
    EXPECT_FLOAT_EQ(inverseLerp(0, 10, 2.5f), 0.25f);
    // A falling range works too: (2.5 - 10) / (0 - 10) = 0.75.
    EXPECT_FLOAT_EQ(inverseLerp(10, 0, 2.5f), 0.75f);
    EXPECT_FLOAT_EQ(inverseLerp(0, 10, 20.0f), 1.0f);
    EXPECT_FLOAT_EQ(inverseLerp(5, 5, 3.0f), 0.0f);  // empty range, no division by zero
    EXPECT_FLOAT_EQ(clamp01(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(clamp01(0.4f), 0.4f);
    EXPECT_FLOAT_EQ(clamp01(7.0f), 1.0f);
}

TEST(Scalar, SmoothStepTable) {
    struct Case {
        float e0, e1, x, expected;
    };
    // Between the edges the curve is t²(3 - 2t), so t = 0.25 gives 0.0625 × 2.5 = 0.15625. When
    // both edges are 2 the ramp becomes a jump, 0 at x = 1 and 1 at x = 3.
    for (const Case c : {Case{0, 1, -1, 0}, Case{0, 1, 0, 0}, Case{0, 1, 0.5f, 0.5f}, Case{0, 1, 0.25f, 0.15625f},
                         Case{0, 1, 2, 1}, Case{2, 2, 1, 0}, Case{2, 2, 3, 1}})
        EXPECT_FLOAT_EQ(smoothStep(c.e0, c.e1, c.x), c.expected) << c.e0 << ".." << c.e1 << " at " << c.x;
}

}  // namespace
}  // namespace eng
