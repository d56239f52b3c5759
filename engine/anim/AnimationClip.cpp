/*
 * Evaluates curves and maps a state's running time into its clip. heldKey settles times at or
 * beyond the end keys, so evaluate interpolates only between two neighbours. Rotations are
 * interpolated as euler degrees and converted last.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Rotation.h"

namespace eng {

Vec3 AnimationCurve::evaluate(float time) const {
    if (keys.empty()) return Vec3(0.0f);
    if (const Keyframe* held = heldKey(time)) return held->value;
    // With ascending keys, heldKey has ruled out begin() and end() here, so i0 and i1 are valid.
    // Of several keys at one time the last becomes a, so the curve jumps there.
    const auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                       [](float t, const Keyframe& k) { return t < k.time; });
    const std::size_t i1 = static_cast<std::size_t>(next - keys.begin());
    const std::size_t i0 = i1 - 1;
    const Keyframe& a = keys[i0];
    const Keyframe& b = keys[i1];
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float u = (time - a.time) / span;
    if (interpolation == Interpolation::Linear) return a.value + (b.value - a.value) * u;
    // Cubic Hermite; tangents from the neighbouring keys, flat at the ends.
    const auto tangent = [&](std::size_t i) -> Vec3 {
        if (i == 0 || i + 1 >= keys.size()) return Vec3(0.0f);
        const float dt = keys[i + 1].time - keys[i - 1].time;
        return dt > 0.0f ? (keys[i + 1].value - keys[i - 1].value) / dt : Vec3(0.0f);
    };
    // Tangents are slopes per second; times span they fit u.
    const Vec3 m0 = tangent(i0) * span, m1 = tangent(i1) * span;
    const float u2 = u * u, u3 = u2 * u;
    return a.value * (2 * u3 - 3 * u2 + 1) + m0 * (u3 - 2 * u2 + u) + b.value * (-2 * u3 + 3 * u2) + m1 * (u3 - u2);
}

Quat AnimationCurve::evaluateRotation(float time) const { return fromEuler(evaluate(time)); }

const Keyframe* AnimationCurve::heldKey(float time) const {
    if (keys.empty()) return nullptr;
    if (keys.size() == 1 || time <= keys.front().time) return &keys.front();
    if (time >= keys.back().time) return &keys.back();
    return nullptr;
}

float AnimationClip::localTime(float time) const {
    if (length <= 0.0f) return 0.0f;
    if (!loop) return std::clamp(time, 0.0f, length);
    // fmod keeps the sign: with length 2, −0.5 stays −0.5 and then becomes 1.5. A time equal to
    // the length wraps to 0.
    const float r = std::fmod(time, length);
    return r < 0.0f ? r + length : r;
}

}  // namespace eng
