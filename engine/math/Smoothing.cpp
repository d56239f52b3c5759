/*
 * Eases a value toward a target one time step at a time. The caller keeps velocity between steps,
 * and angles reduce to the plain case once the target is unwrapped.
 */
#include "engine/math/Smoothing.h"

#include "engine/math/Scalar.h"

#include <algorithm>

namespace eng {

float smoothDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float maxChange = maxSpeed * smoothTime;
    float c = std::max(-maxChange, std::min(current - target, maxChange));
    // The real target is saved because the next line replaces it with the speed-limited one, while
    // the arrival test needs the real one.
    float goal = target;
    target = current - c;  // the speed limit moves the effective target closer
    float k = (velocity + omega * c) * dt;
    velocity = (velocity - omega * k) * e;
    float result = target + (c + k) * e;
    bool movingUp = goal > current;
    bool reached = movingUp ? result >= goal : result <= goal;
    if (reached) {
        result = goal;
        velocity = 0.0f;
    }
    return result;
}

float smoothDampAngle(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    // From 350 to 10 the target passed is 370, so the result can leave 0..360.
    return smoothDamp(current, current + deltaAngle(current, target), velocity, smoothTime, maxSpeed, dt);
}

}  // namespace eng
