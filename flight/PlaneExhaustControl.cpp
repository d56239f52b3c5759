/*
 * Polls throttle and speed each frame and compares them with whether the exhaust is playing, so
 * play and stop are called only on a change. Nothing happens without both the effect and the body.
 */
#include "flight/PlaneExhaustControl.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Vector.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/ParticleSystem.h"
#include "flight/AeroplaneUserControl4Axis.h"

namespace flight {

void PlaneExhaustControl::onFirstFrame() { rb = getComponent<eng::RigidBody>(); }

void PlaneExhaustControl::onFrameTick() {
    eng::ParticleSystem* exhaust = ExhuastParticle.get();
    const eng::RigidBody* body = rb.get();
    if (!exhaust || !body) return;

    const eng::InputSystem* input = engine().system<eng::InputSystem>();
    // Without an input system the throttle counts as 0, which stops a playing exhaust.
    const float throttle = input ? input->axes().axis(AeroplaneUserControl4Axis::kThrottleAxis) : 0.0f;
    const float speed = eng::magnitude(body->velocity());

    // At throttle 0.8 a stopped exhaust starts at speed 12, and the last branch stops it once
    // speed falls to 10.
    if (throttle <= kThrottleThreshold && exhaust->isPlaying()) {
        exhaust->stop();
    } else if (speed > kSpeedThreshold && !exhaust->isPlaying()) {
        exhaust->play();
        eng::Log::debug("Play");
    } else if (speed <= kSpeedThreshold && exhaust->isPlaying()) {
        exhaust->stop();
        eng::Log::debug("Stop");
    }
}

}  // namespace flight
