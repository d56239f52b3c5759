/*
 * Gives math tests yes/no checks on vectors and quaternions; the two matchers return an
 * AssertionResult, so a failed EXPECT_TRUE prints the values compared.
 */
#pragma once
// Shared matchers for the math tests: component-wise vector closeness and
// rotation equality that accepts q and −q.
#include "engine/math/Types.h"

#include <gtest/gtest.h>

#include <cmath>

namespace eng::test {

// A NaN component makes its comparison false, so it counts as a mismatch.
inline ::testing::AssertionResult vecNear(Vec3 actual, Vec3 expected, float tol = 1e-4f) {
    if (std::fabs(actual.x - expected.x) <= tol && std::fabs(actual.y - expected.y) <= tol &&
        std::fabs(actual.z - expected.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.z
                                         << ") is not within " << tol << " of (" << expected.x << ", "
                                         << expected.y << ", " << expected.z << ")";
}

inline ::testing::AssertionResult sameRotation(Quat a, Quat b, float tol = 1e-5f) {
    // For unit quaternions this is the cosine of half the angle between them, so the default tol
    // of 1e-5 accepts rotations up to about 0.5 degrees apart.
    float d = std::fabs(a.w * b.w + a.x * b.x + a.y * b.y + a.z * b.z);
    if (d > 1.0f - tol) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "|dot| = " << d << " for (" << a.w << ", " << a.x << ", " << a.y << ", "
                                         << a.z << ") and (" << b.w << ", " << b.x << ", " << b.y << ", " << b.z << ")";
}

inline bool isFinite(Quat q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

}  // namespace eng::test
