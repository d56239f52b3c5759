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
float smoothStep(float e0, float e1, float x);

// b when |b − a| <= d, otherwise a + d toward b (a negative d moves away).
float moveTowards(float a, float b, float d);

// t wrapped into [0, length].
float repeat(float t, float length);

// Shortest signed difference from current to target, degrees, in (−180, 180].
float deltaAngle(float current, float target);

}  // namespace eng
