#pragma once
// Critically damped smoothing toward a target, as the pilot's turning uses it.
// With ω = 2 / smoothTime and x = ω·dt, one step is
//   e = 1 / (1 + x + 0.48x² + 0.235x³),  c = current − target (limited to
//   ±maxSpeed·smoothTime),  k = (velocity + ω·c)·dt,
//   velocity ← (velocity − ω·k)·e,  result = target + (c + k)·e,
// and a result that reaches or passes the target is set to the target with
// velocity 0, so the value never overshoots. A maxSpeed of infinity
// (std::numeric_limits<float>::infinity()) means no limit. smoothTime is kept
// at 0.0001 s or more so that a zero never divides.

namespace eng {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);

// The same in degrees, along the shorter way round: the target becomes
// current + deltaAngle(current, target).
float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);

}  // namespace eng
