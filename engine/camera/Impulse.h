#pragma once
// One camera-shake impulse as it travels from its source to the listening
// cameras: where and when it started, its velocity (direction and strength)
// and the shape of its signal.
//
// The displacement a listener at point p feels at time t (seconds of scaled
// game time since the start) is
//   velocity × amplitudeGain × envelope(t) × cos(2π · frequency · t) × reach(p)
// where the envelope rises over attackTime (smoothstep), holds 1 for
// sustainTime, then falls to 0 over decayTime (smoothstep), and reach is 1
// within impactRadius of the origin, falling linearly to 0 over a further
// dissipationDistance. The cosine starts at its peak, so the kick is felt at
// once. After attack + sustain + decay the impulse is over and contributes
// nothing. Pure value type.
#include "engine/math/Types.h"

namespace eng {

struct ImpulseShape {
    float amplitudeGain = 0.02f;  // world units of shake per unit of velocity
    float frequency = 8.0f;       // oscillations per second
    float attackTime = 0.0f;
    float sustainTime = 0.2f;
    float decayTime = 0.7f;
    float impactRadius = 100.0f;
    float dissipationDistance = 1000.0f;

    float duration() const { return attackTime + sustainTime + decayTime; }
    float envelope(float t) const;  // 0..1
    float reach(float distance) const;  // 0..1
};

struct ImpulseEvent {
    Vec3 origin{0.0f};
    Vec3 velocity{0.0f};
    double startTime = 0.0;
    ImpulseShape shape;

    bool expired(double now) const { return now - startTime > shape.duration(); }
    // The displacement at `listener` at time `now` (zero before the start and after the end).
    Vec3 displacement(Vec3 listener, double now) const;
};

}  // namespace eng
