/*
 * Length, stepping and angle helpers that guard their divisions against vectors of zero or tiny
 * length.
 */
#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>

namespace eng {

Vec3 normalized(Vec3 v) {
    float len = glm::length(v);
    // A NaN length fails this comparison too, and so gives the zero vector.
    return len > kNormalizeEpsilon ? v / len : Vec3(0.0f);
}

Vec2 normalized(Vec2 v) {
    float len = glm::length(v);
    return len > kNormalizeEpsilon ? v / len : Vec2(0.0f);
}

float magnitude(Vec3 v) { return glm::length(v); }
float magnitude(Vec2 v) { return glm::length(v); }
float sqrMagnitude(Vec3 v) { return glm::dot(v, v); }

Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance) {
    Vec3 delta = target - current;
    float dist = glm::length(delta);
    // The zero distance test comes first because a negative maxDistance, which steps away from
    // target, would otherwise divide by zero.
    if (dist == 0.0f || (maxDistance >= 0.0f && dist <= maxDistance)) return target;
    return current + delta / dist * maxDistance;
}

float angleBetween(Vec3 a, Vec3 b) {
    // Products of squared lengths in double: tiny vectors would underflow in float.
    double denom = std::sqrt(double(sqrMagnitude(a)) * double(sqrMagnitude(b)));
    if (denom < 1e-15) return 0.0f;
    // Rounding can push the cosine of parallel vectors just past 1, where acos gives NaN.
    double c = std::clamp(double(dot(a, b)) / denom, -1.0, 1.0);
    return float(std::acos(c) * 180.0 / 3.14159265358979323846);
}

}  // namespace eng
