#pragma once
// Scalar helpers the game's code uses every tick: clamped blends, stepping a
// value toward a target by a fixed amount, and wrapping angles in degrees.
// Pure functions; they never produce NaN from finite input.
#include <algorithm>

namespace eng {

// Inline: the flight model clamps several times per plane per tick.
inline float clamp01(float t) { return std::min(1.0f, std::max(0.0f, t)); }

// a + (b − a)·t with t clamped to 0..1.
float lerp(float a, float b, float t);

// Where v lies between a and b, clamped to 0..1; 0 when a == b.
float inverseLerp(float a, float b, float v);
// Hermite smooth step: 0 at or below e0, 1 at or above e1, smooth between.
// Inline: terrain generators call it dozens of times per height sample.
inline float smoothStep(float e0, float e1, float x) {
    if (e1 == e0) return x < e0 ? 0.0f : 1.0f;
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// b when |b − a| <= d, otherwise a + d toward b (a negative d moves away).
float moveTowards(float a, float b, float d);

// t wrapped into [0, length].
float repeat(float t, float length);

// Shortest signed difference from current to target, degrees, in (−180, 180].
float deltaAngle(float current, float target);

}  // namespace eng
