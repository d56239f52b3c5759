/*
 * Maps points and directions between an object's local frame and the world, each inverse undoing
 * the forward steps in reverse order.
 */
#include "engine/math/Frame.h"

#include <cmath>

namespace eng {

namespace {

float safeDivide(float v, float s) { return std::fabs(s) < 1e-12f ? 0.0f : v / s; }

}  // namespace

Vec3 transformDirection(Quat rot, Vec3 localDir) { return rot * localDir; }

Vec3 inverseTransformDirection(Quat rot, Vec3 worldDir) {
    // The conjugate is the inverse only for a unit quaternion, so rot is normalised first.
    return glm::conjugate(glm::normalize(rot)) * worldDir;
}

Vec3 transformPoint(Vec3 pos, Quat rot, Vec3 scale, Vec3 localPoint) {
    return pos + rot * (scale * localPoint);
}

Vec3 inverseTransformPoint(Vec3 pos, Quat rot, Vec3 scale, Vec3 worldPoint) {
    Vec3 scaled = inverseTransformDirection(rot, worldPoint - pos);
    return Vec3(safeDivide(scaled.x, scale.x), safeDivide(scaled.y, scale.y), safeDivide(scaled.z, scale.z));
}

}  // namespace eng
