#include "engine/math/Rotation.h"

#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {

constexpr double kPi = 3.14159265358979323846;

// Shortest rotation turning +z onto the unit vector f.
Quat fromForward(Vec3 f) {
    float d = f.z;  // dot(+z, f)
    if (d < -kQuatEqualDot) return angleAxis(180.0f, Vec3(0.0f, 1.0f, 0.0f));
    Vec3 axis = cross(Vec3(0.0f, 0.0f, 1.0f), f);
    return glm::normalize(Quat(1.0f + d, axis.x, axis.y, axis.z));
}

// Angle in degrees wrapped into [0, 360); rounding must not leave 360 itself.
float wrapDegrees(double deg) {
    double w = std::fmod(deg, 360.0);
    if (w < 0.0) w += 360.0;
    float f = float(w);
    return f >= 360.0f ? 0.0f : f;
}

}  // namespace

Quat angleAxis(float degrees, Vec3 axis) {
    Vec3 n = normalized(axis);
    if (n == Vec3(0.0f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(degrees * kDeg2Rad, n);
}

namespace {
// angleAxis about a unit axis, bit for bit: the axis needs no normalising,
// and a turn of +0 is glm's identity without its sine and cosine (most Euler
// turns spin about one axis only).
Quat aboutUnitAxis(float degrees, Vec3 unitAxis) {
    if (degrees == 0.0f && !std::signbit(degrees)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    return glm::angleAxis(degrees * kDeg2Rad, unitAxis);
}
}  // namespace

Quat fromEuler(Vec3 degrees) {
    Quat qx = aboutUnitAxis(degrees.x, Vec3(1.0f, 0.0f, 0.0f));
    Quat qy = aboutUnitAxis(degrees.y, Vec3(0.0f, 1.0f, 0.0f));
    Quat qz = aboutUnitAxis(degrees.z, Vec3(0.0f, 0.0f, 1.0f));
    return qy * qx * qz;
}

Vec3 toEuler(Quat q) {
    // Work in double on the rotation matrix R = Ry·Rx·Rz, whose entries are
    //   R12 = −sin x,  R02 = sin y·cos x,  R22 = cos y·cos x,
    //   R10 = cos x·sin z,  R11 = cos x·cos z.
    double len = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
    if (len < 1e-12) return Vec3(0.0f);
    double w = q.w / len, x = q.x / len, y = q.y / len, z = q.z / len;
    double r12 = 2.0 * (y * z - w * x);
    double r02 = 2.0 * (x * z + w * y);
    double r22 = 1.0 - 2.0 * (x * x + y * y);
    double r10 = 2.0 * (x * y + w * z);
    double r11 = 1.0 - 2.0 * (x * x + z * z);
    double cosX = std::hypot(r02, r22);
    double ex = std::atan2(-r12, cosX);
    double ey, ez;
    if (cosX > 1e-6) {
        ey = std::atan2(r02, r22);
        ez = std::atan2(r10, r11);
    } else {
        // Nose straight up or down: heading and roll turn about the same
        // axis, so put all of it into the heading and report no roll.
        double r00 = 1.0 - 2.0 * (y * y + z * z);
        double r01 = 2.0 * (x * y - w * z);
        double sinX = ex > 0.0 ? 1.0 : -1.0;
        ey = std::atan2(r01 * sinX, r00);
        ez = 0.0;
    }
    const double toDeg = 180.0 / kPi;
    return Vec3(wrapDegrees(ex * toDeg), wrapDegrees(ey * toDeg), wrapDegrees(ez * toDeg));
}

Quat lookRotation(Vec3 forward, Vec3 up) {
    Vec3 f = normalized(forward);
    if (f == Vec3(0.0f)) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
    Vec3 right = normalized(cross(up, f));
    if (right == Vec3(0.0f)) return fromForward(f);
    Vec3 u = cross(f, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, u, f)));
}

Quat slerp(Quat a, Quat b, float t) {
    return glm::normalize(glm::slerp(a, b, std::clamp(t, 0.0f, 1.0f)));
}

bool quatEquals(Quat a, Quat b) { return std::fabs(glm::dot(a, b)) > kQuatEqualDot; }

float angleBetween(Quat a, Quat b) {
    if (quatEquals(a, b)) return 0.0f;
    // The relative rotation's half angle from atan2 stays accurate for small
    // angles, where acos of a dot product near 1 would not.
    Quat r = glm::conjugate(a) * b;
    double s = std::sqrt(double(r.x) * r.x + double(r.y) * r.y + double(r.z) * r.z);
    return float(2.0 * std::atan2(s, std::fabs(double(r.w))) * 180.0 / kPi);
}

Quat rotateTowards(Quat from, Quat to, float maxDegrees) {
    float angle = angleBetween(from, to);
    if (angle == 0.0f) return to;
    return slerp(from, to, std::min(1.0f, maxDegrees / angle));
}

Vec3 rotate(Quat q, Vec3 v) { return q * v; }

}  // namespace eng
