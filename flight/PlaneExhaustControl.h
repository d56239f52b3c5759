#pragma once
// Starts and stops a plane's exhaust effect from the throttle axis
// "Vertical" and the plane's speed. Every frame only the first rule that
// applies acts:
//   1. throttle axis at most 0.5 and the exhaust playing: stop it (silently);
//   2. speed above 10 and the exhaust stopped: play it, log "Play";
//   3. speed at most 10 and the exhaust playing: stop it, log "Stop".
// Works from the plane's first frame, also before boarding.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class RigidBody;
class ParticleSystem;
}  // namespace eng

namespace flight {

class PlaneExhaustControl : public eng::Component {
public:
    static constexpr float kThrottleThreshold = 0.5f;
    static constexpr float kSpeedThreshold = 10.0f;

    eng::Handle<eng::RigidBody> rb;                     // looked up on the first frame
    eng::Handle<eng::ParticleSystem> ExhuastParticle;  // the exhaust effect

    void onFirstFrame() override;
    void onFrameTick() override;
};

}  // namespace flight
