#pragma once
// Vector helpers with the engine's conventions: normalising a vector whose
// length is at most 0.00001 yields the zero vector (never NaN), angles are in
// degrees, and cross products follow the standard formula, which in the
// left-handed world gives cross(up, forward) = right.
#include "engine/math/Types.h"

namespace eng {

constexpr float kNormalizeEpsilon = 0.00001f;

Vec3 normalized(Vec3 v);
Vec2 normalized(Vec2 v);
float magnitude(Vec3 v);
float magnitude(Vec2 v);
float sqrMagnitude(Vec3 v);

inline float dot(Vec3 a, Vec3 b) { return glm::dot(a, b); }
inline Vec3 cross(Vec3 a, Vec3 b) { return glm::cross(a, b); }

// Steps current toward target by at most maxDistance; lands exactly on target.
Vec3 moveTowards(Vec3 current, Vec3 target, float maxDistance);

// Unsigned angle between two directions in degrees, 0..180; 0 when either is ~zero.
float angleBetween(Vec3 a, Vec3 b);

}  // namespace eng
