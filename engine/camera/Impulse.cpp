/*
 * Evaluates an impulse directly from the time since its start, without state carried between
 * frames. ImpulseEvent multiplies the envelope, the cosine and the reach into one factor on the
 * velocity.
 */
#include "engine/camera/Impulse.h"

#include <cmath>

#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"

namespace eng {

namespace {
float smoothstep01(float t) {
    t = clamp01(t);
    return t * t * (3.0f - 2.0f * t);
}
constexpr float kTwoPi = 6.28318530718f;
}  // namespace

float ImpulseShape::envelope(float t) const {
    if (t < 0.0f || t > duration()) return 0.0f;
    // With an attack time of 0 this branch cannot be taken, so there is no division by zero.
    if (t < attackTime) return smoothstep01(t / attackTime);
    t -= attackTime;
    if (t <= sustainTime) return 1.0f;
    t -= sustainTime;
    if (decayTime <= 0.0f) return 0.0f;
    return 1.0f - smoothstep01(t / decayTime);
}

float ImpulseShape::reach(float distance) const {
    if (distance <= impactRadius) return 1.0f;
    if (dissipationDistance <= 0.0f) return 0.0f;
    // With the default shape, a distance of 350 gives 1 - 250 / 1000 = 0.75.
    return clamp01(1.0f - (distance - impactRadius) / dissipationDistance);
}

Vec3 ImpulseEvent::displacement(Vec3 listener, double now) const {
    // Subtracting in double before narrowing keeps short times precise late in a long game.
    const float t = static_cast<float>(now - startTime);
    const float env = shape.envelope(t);
    if (env <= 0.0f) return Vec3(0.0f);
    const float wave = std::cos(kTwoPi * shape.frequency * t);
    return velocity * (shape.amplitudeGain * env * wave * shape.reach(magnitude(listener - origin)));
}

}  // namespace eng
