#include "engine/math/Scalar.h"

#include <algorithm>
#include <cmath>

namespace eng {

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float inverseLerp(float a, float b, float v) {
    if (a == b) return 0.0f;
    return clamp01((v - a) / (b - a));
}

float moveTowards(float a, float b, float d) {
    if (std::fabs(b - a) <= d) return b;
    return b > a ? a + d : a - d;
}

float repeat(float t, float length) {
    // Clamping keeps float rounding (t just below a multiple of length) inside the range.
    return std::min(length, std::max(0.0f, t - std::floor(t / length) * length));
}

float deltaAngle(float current, float target) {
    float d = repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

}  // namespace eng
