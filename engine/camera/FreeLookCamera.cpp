/*
 * Computes the camera's position from two stored axis values and the follow target's world
 * position. The vertical axis picks a height and radius between the orbits, and the horizontal
 * axis turns that offset about world up. The target's own rotation is not used, so the camera does
 * not swing when the target turns.
 */
#include "engine/camera/FreeLookCamera.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"

namespace eng {

void FreeLookCamera::setVerticalAxis(float value) {
    // A NaN or infinite value is ignored and the last good one kept.
    if (std::isfinite(value)) vertical_ = clamp01(value);
}

void FreeLookCamera::setHorizontalAxis(float degrees) {
    if (!std::isfinite(degrees)) return;
    // Shifting by 180 before the remainder centres the range on 0: 190 gives 10, then -170.
    float h = std::fmod(degrees + 180.0f, 360.0f);
    if (h < 0.0f) h += 360.0f;
    h -= 180.0f;
    // fmod can land on 360 − ε + ε rounding; keep the half-open range.
    horizontal_ = h >= 180.0f ? -180.0f : h;
}

FreeLookCamera::Orbit FreeLookCamera::currentOrbit() const {
    const auto mix = [](Orbit a, Orbit b, float t) {
        return Orbit{lerp(a.height, b.height, t), lerp(a.radius, b.radius, t)};
    };
    // Each half of the axis spans one pair of orbits. With the default orbits, 0.25 lies midway
    // between bottom and middle: height 1.45, radius 2.15.
    if (vertical_ <= 0.5f) return mix(bottomOrbit, middleOrbit, vertical_ * 2.0f);
    return mix(middleOrbit, topOrbit, (vertical_ - 0.5f) * 2.0f);
}

Vec3 FreeLookCamera::orbitOffset() const {
    const Orbit o = currentOrbit();
    return rotate(angleAxis(horizontal_, Vec3(0.0f, 1.0f, 0.0f)), Vec3(0.0f, o.height, -o.radius));
}

bool FreeLookCamera::bodyPosition(float /*dt*/, bool /*snap*/, Vec3& out) {
    SceneObject* target = follow();
    if (!target) return false;
    out = target->placement().position() + orbitOffset();
    return true;
}

bool FreeLookCamera::defaultAimPoint(Vec3& out) const {
    SceneObject* target = follow();
    if (!target) return false;
    out = target->placement().position();
    return true;
}

}  // namespace eng
