#pragma once
// Quaternion helpers with the engine's rotation conventions.
//
// Euler angles are degrees applied z first, then x, then y, all about the
// fixed world axes (q = qy · qx · qz): roll about the nose, then pitch, then
// heading. toEuler reports each angle in [0, 360), so a plane banked 10° to
// the right (−10° about +z) reads z = 350. Two quaternions count as equal when
// |dot| > 0.999999, which also treats q and −q as the same rotation.
#include "engine/math/Types.h"

namespace eng {

constexpr float kQuatEqualDot = 0.999999f;

// Rotation by `degrees` about `axis` (normalised here; a zero axis gives identity).
Quat angleAxis(float degrees, Vec3 axis);

Quat fromEuler(Vec3 degrees);
Vec3 toEuler(Quat q);

// Rotation whose +z points along forward and whose +y is as close to up as
// possible. A zero forward gives identity; a forward parallel to up gives the
// shortest turn of +z onto forward.
Quat lookRotation(Vec3 forward, Vec3 up = Vec3(0.0f, 1.0f, 0.0f));

// Spherical blend along the shorter arc, t clamped to 0..1.
Quat slerp(Quat a, Quat b, float t);

// Angle in degrees between two rotations, 0..180; 0 when quatEquals.
float angleBetween(Quat a, Quat b);

bool quatEquals(Quat a, Quat b);

// Turns from toward to by at most maxDegrees; takes `to` itself once equal.
Quat rotateTowards(Quat from, Quat to, float maxDegrees);

Vec3 rotate(Quat q, Vec3 v);

}  // namespace eng
