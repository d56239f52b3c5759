/*
 * Checks the quaternion helpers against hand-worked vectors, Euler angles in degrees and known
 * special cases. Euler angles become quaternions and are read back, look rotations are judged by
 * where they send the z and y axes, and blending and stepping are compared with plain turns about
 * one axis. A quaternion and its negative are the same rotation, so many checks go through
 * sameRotation. EXPECT_EQ is kept for results that must match component by component.
 */
#include "engine/math/Rotation.h"

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "tests/engine/math/MathTestUtil.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <random>

namespace eng {
namespace {

using test::isFinite;
using test::sameRotation;
using test::vecNear;

// The scalar part w comes first in this constructor, so this is w = 1 with a zero vector part.
const Quat kIdentity(1.0f, 0.0f, 0.0f, 0.0f);

::testing::AssertionResult eulerReads(Vec3 actual, Vec3 expected) {
    for (int i = 0; i < 3; ++i) {
        // The range test is negated as a whole so that a NaN component, for which both comparisons
        // are false, also fails.
        if (!(actual[i] >= 0.0f && actual[i] < 360.0f))
            return ::testing::AssertionFailure() << "component " << i << " = " << actual[i] << " is outside [0, 360)";
        // The difference is taken round the circle: a reading of 359.9995 against an expected 0 is
        // 0.0005 off, not almost 360.
        if (std::fabs(deltaAngle(actual[i], expected[i])) > 1e-3f)
            return ::testing::AssertionFailure() << "reads (" << actual.x << ", " << actual.y << ", " << actual.z
                                                 << "), expected (" << expected.x << ", " << expected.y << ", "
                                                 << expected.z << ")";
    }
    return ::testing::AssertionSuccess();
}

// Where the rotation sends a basis vector, worked out by hand from the
// rotation matrices about the fixed axes, applied z, then x, then y.
TEST(Rotation, EulerOrderIsZThenXThenY) {
    struct Case { Vec3 euler, v, expected; };
    const float s = 0.8660254f;
    // The rows with two angles tell the orders apart. For (30, 0, 90), roll first takes +x to +y,
    // then pitch tips that to (0, cos 30°, sin 30°) = (0, s, 0.5). With pitch first, +x would lie
    // on the pitch axis and stay put, and the roll would give (0, 1, 0).
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},    // heading turns the nose toward +x
        {{0, 90, 0}, {1, 0, 0}, {0, 0, -1}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},   // positive pitch puts the nose down
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},    // positive roll lifts the right wing
        {{0, 0, -30}, {1, 0, 0}, {s, -0.5f, 0}},
        {{0, 90, 30}, {1, 0, 0}, {0, 0.5f, -s}},   // z before y
        {{30, 90, 0}, {0, 0, 1}, {s, -0.5f, 0}},   // x before y
        {{30, 0, 90}, {1, 0, 0}, {0, s, 0.5f}},    // z before x
    };
    for (const Case& c : cases)
        EXPECT_TRUE(vecNear(rotate(fromEuler(c.euler), c.v), c.expected))
            << "euler (" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
}

// The Euler composition skips work for zero turns; it must stay the product
// of the three angleAxis turns bit for bit, signed zeros included (a -0
// component still goes through the sine).
TEST(Rotation, EulerIsTheProductOfItsAxisTurnsBitForBit) {
    // Both zeros, a turn too small to matter, and one beyond a full circle; three nested loops
    // make 512 combinations.
    const float angles[] = {0.0f, -0.0f, 1e-30f, 0.25f, -37.5f, 90.0f, 180.0f, 1234.5f};
    // Comparing bit patterns is needed because 0.0f == -0.0f is true, so a plain float comparison
    // would let a wrong zero sign pass.
    const auto bits = [](Quat q) {
        return std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(q.w), std::bit_cast<std::uint32_t>(q.x),
                                            std::bit_cast<std::uint32_t>(q.y), std::bit_cast<std::uint32_t>(q.z)};
    };
    for (float x : angles)
        for (float y : angles)
            for (float z : angles) {
                // In a quaternion product the rightmost factor acts first, so this reads as z,
                // then x, then y.
                const Quat expected = angleAxis(y, Vec3(0, 1, 0)) * angleAxis(x, Vec3(1, 0, 0)) *
                                      angleAxis(z, Vec3(0, 0, 1));
                ASSERT_EQ(bits(fromEuler(Vec3(x, y, z))), bits(expected)) << "euler (" << x << ", " << y << ", " << z << ")";
            }
}

TEST(Rotation, EulerReadingsLieIn0To360) {
    struct Case { Vec3 in, reading; };
    // The range is half open: a heading of 360 has to come back as 0, since eulerReads rejects 360
    // itself.
    const Case cases[] = {
        {{0, 0, 350}, {0, 0, 350}},      {{0, 0, -30}, {0, 0, 330}},  {{0, 0, -10}, {0, 0, 350}},
        {{30, 45, 60}, {30, 45, 60}},    {{-20, -90, 0}, {340, 270, 0}}, {{0, 360, 0}, {0, 0, 0}},
        {{0, 0, 180}, {0, 0, 180}},      {{0, 0, 180.5f}, {0, 0, 180.5f}},
        {{120, 0, 0}, {60, 180, 180}},   // pitch past vertical reads as the equivalent upright form
        {{180, 0, 0}, {0, 180, 180}},
        {{10, 200, 350}, {10, 200, 350}},
    };
    for (const Case& c : cases) EXPECT_TRUE(eulerReads(toEuler(fromEuler(c.in)), c.reading));
    EXPECT_TRUE(eulerReads(toEuler(angleAxis(-30.0f, Vec3(0, 0, 1))), Vec3(0, 0, 330)));
}

// Rotations are compared, not angles, because at a pitch of ±90 heading and roll turn about the
// same line and many triples mean the same thing. For example, (90, 30, 20) is the same rotation
// as (90, 10, 0): nose down, the roll of 20 undoes part of the heading of 30.
TEST(Rotation, EulerRoundTripsIncludingStraightUpAndDown) {
    const Vec3 table[] = {
        {0, 0, 0},     {90, 30, 0},  {90, 30, 20}, {270, 10, 50}, {-90, 0, 45},
        {89.999f, 10, 20}, {45, 135, 225}, {359, 359, 359}, {0, 0, 0.01f},
    };
    for (Vec3 e : table) {
        Quat q = fromEuler(e);
        EXPECT_TRUE(sameRotation(fromEuler(toEuler(q)), q)) << e.x << ", " << e.y << ", " << e.z;
    }
    std::mt19937 rng(1234);
    std::normal_distribution<float> n(0.0f, 1.0f);
    for (int i = 0; i < 500; ++i) {
        // Four independent normal samples, once normalized, spread evenly over the rotations, with
        // no direction favoured. The order in which the arguments draw their numbers is
        // unspecified, which does not matter here.
        Quat q = glm::normalize(Quat(n(rng), n(rng), n(rng), n(rng)));
        Vec3 e = toEuler(q);
        for (int k = 0; k < 3; ++k) ASSERT_TRUE(e[k] >= 0.0f && e[k] < 360.0f) << e[k];
        ASSERT_TRUE(sameRotation(fromEuler(e), q)) << i;
    }
}

TEST(Rotation, LookRotationPointsZAlongForwardAndYTowardUp) {
    struct Case { Vec3 forward, up; };
    const Case cases[] = {
        {{0, 0, 1}, {0, 1, 0}},  {{1, 0, 0}, {0, 1, 0}},    {{0, 0, -1}, {0, 1, 0}},
        {{1, 1, 0}, {0, 1, 0}},  {{0.3f, -0.5f, 0.8f}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}},
        {{0, 0, 1}, {1, 1, 0}},  {{2, 0, 0}, {0, 5, 0}},    {{-1, 0.2f, -3}, {0.1f, 0.9f, 0.3f}},
    };
    for (const Case& c : cases) {
        Quat q = lookRotation(c.forward, c.up);
        Vec3 f = normalized(c.forward);
        // The up hint need not be perpendicular to forward, so only its perpendicular part can be
        // matched. For forward (1, 1, 0) and up (0, 1, 0), removing the part along forward leaves
        // (-0.5, 0.5, 0), normalized to about (-0.707, 0.707, 0).
        Vec3 expectedUp = normalized(c.up - dot(c.up, f) * f);
        EXPECT_TRUE(vecNear(rotate(q, Vec3(0, 0, 1)), f));
        EXPECT_TRUE(vecNear(rotate(q, Vec3(0, 1, 0)), expectedUp));
    }
    EXPECT_TRUE(eulerReads(toEuler(lookRotation(Vec3(1, 0, 0))), Vec3(0, 90, 0)));
    // A roll of 90 takes +y to -x, so bringing +y onto the hint +x takes a roll of 270.
    EXPECT_TRUE(eulerReads(toEuler(lookRotation(Vec3(0, 0, 1), Vec3(1, 0, 0))), Vec3(0, 0, 270)));
}

TEST(Rotation, LookRotationDegenerateInputsStayFinite) {
    // Without a usable forward the result is exactly the identity. The second input does point
    // along +x, but its length of 1e-7 is too short to count as a direction.
    EXPECT_EQ(lookRotation(Vec3(0.0f)), kIdentity);
    EXPECT_EQ(lookRotation(Vec3(1e-7f, 0, 0)), kIdentity);
    struct Case { Vec3 forward, up; };
    const Case cases[] = {
        {{0, 1, 0}, {0, 1, 0}},   // forward along up
        {{0, -3, 0}, {0, 1, 0}},  // forward against up
        {{1, 0, 0}, {0, 0, 0}},   // no up hint
        {{0, 0, -1}, {0, 0, 1}},  // forward against up, and against +z
    };
    for (const Case& c : cases) {
        Quat q = lookRotation(c.forward, c.up);
        ASSERT_TRUE(isFinite(q));
        // Only forward is checked: these hints have no part perpendicular to it, so they single
        // out no up direction.
        EXPECT_TRUE(vecNear(rotate(q, Vec3(0, 0, 1)), normalized(c.forward)));
    }
}

TEST(Rotation, SlerpClampsAndTakesTheShorterArc) {
    Quat yaw90 = fromEuler(Vec3(0, 90, 0));
    EXPECT_TRUE(sameRotation(slerp(kIdentity, yaw90, 0.5f), fromEuler(Vec3(0, 45, 0))));
    EXPECT_TRUE(sameRotation(slerp(kIdentity, yaw90, 2.0f), yaw90));
    EXPECT_TRUE(sameRotation(slerp(kIdentity, yaw90, -1.0f), kIdentity));
    // -yaw90 is the same rotation as yaw90, but its dot product with the identity is negative.
    // Blending the raw components would take the long arc and end up at a heading of -135 instead
    // of 45.
    EXPECT_TRUE(sameRotation(slerp(kIdentity, -yaw90, 0.5f), fromEuler(Vec3(0, 45, 0))));
    EXPECT_TRUE(sameRotation(slerp(kIdentity, fromEuler(Vec3(0, 270, 0)), 0.5f), fromEuler(Vec3(0, -45, 0))));
}

TEST(Rotation, AngleBetweenAndEqualityTolerance) {
    // The axis (1, 2, 3) is not of unit length, so a correct 40 also shows that angleAxis
    // normalizes it.
    EXPECT_NEAR(angleBetween(kIdentity, angleAxis(40.0f, Vec3(1, 2, 3))), 40.0f, 1e-3f);
    EXPECT_NEAR(angleBetween(fromEuler(Vec3(0, 10, 0)), fromEuler(Vec3(0, 350, 0))), 20.0f, 1e-3f);
    // Near identity the dot product is a poor measure: one float step just below 1 shifts the
    // angle by about 0.0016°, more than this tolerance allows.
    EXPECT_NEAR(angleBetween(kIdentity, angleAxis(0.5f, Vec3(0, 1, 0))), 0.5f, 1e-4f);
    Quat q = angleAxis(70.0f, Vec3(0, 1, 1));
    EXPECT_EQ(angleBetween(q, -q), 0.0f);
    EXPECT_TRUE(quatEquals(q, -q));
    // |dot| > 0.999999 is a half-angle of about 0.081°, so rotations 0.1° apart
    // are equal and 0.2° apart are not.
    EXPECT_TRUE(quatEquals(kIdentity, angleAxis(0.1f, Vec3(1, 0, 0))));
    EXPECT_FALSE(quatEquals(kIdentity, angleAxis(0.2f, Vec3(1, 0, 0))));
    // Within the equality tolerance the angle reads exactly 0, not 0.1, so callers can compare it
    // with zero.
    EXPECT_EQ(angleBetween(kIdentity, angleAxis(0.1f, Vec3(1, 0, 0))), 0.0f);
}

TEST(Rotation, RotateTowardsIsLimitedByMaxDegrees) {
    Quat toYaw90 = fromEuler(Vec3(0, 90, 0));
    EXPECT_TRUE(sameRotation(rotateTowards(kIdentity, toYaw90, 10.0f), fromEuler(Vec3(0, 10, 0))));
    // The compass 30° behind its target, turning at 100°/s for 0.1 s.
    Quat compass = angleAxis(0.0f, Vec3(0, 0, 1));
    Quat target = angleAxis(30.0f, Vec3(0, 0, 1));
    Quat turned = rotateTowards(compass, target, 100.0f * 0.1f);
    EXPECT_NEAR(angleBetween(compass, turned), 10.0f, 1e-3f);
    // 10 done and 20 left add up to the original 30, so the step stayed on the direct arc.
    EXPECT_NEAR(angleBetween(turned, target), 20.0f, 1e-3f);
    EXPECT_TRUE(sameRotation(rotateTowards(compass, target, 50.0f), target));
}

TEST(Rotation, RotateTowardsTakesTheTargetOnceEqual) {
    Quat to = angleAxis(0.1f, Vec3(0, 1, 0));  // within the equality tolerance of identity
    // The step allowed is a tenth of the gap, yet the equality tolerance wins over the limit.
    Quat r = rotateTowards(kIdentity, to, 0.01f);
    EXPECT_EQ(r, to);  // the target itself, not a fraction of the way there
    Quat q = angleAxis(50.0f, Vec3(1, 0, 0));
    // The comparison is by component, so the result must carry the target's sign and not that of
    // the start.
    EXPECT_EQ(rotateTowards(-q, q, 1.0f), q);
}

TEST(Rotation, AngleAxisWithZeroAxisIsIdentity) {
    EXPECT_EQ(angleAxis(45.0f, Vec3(0.0f)), kIdentity);
    // An axis of length 5 turns by the same 90° as a unit one.
    EXPECT_TRUE(vecNear(rotate(angleAxis(90.0f, Vec3(0, 5, 0)), Vec3(0, 0, 1)), Vec3(1, 0, 0)));
}

}  // namespace
}  // namespace eng
