#pragma once
// A camera-shake impulse source. Each generateImpulse call posts one impulse
// from this object's world position, now (scaled game time); every
// ImpulseListener (on a virtual camera or on the brain) feels it for the
// shape's attack + sustain + decay seconds, strongest at the start and fading
// to nothing (see Impulse.h for the signal). Impulses overlap and add up.
//
// The velocity says which way and how hard the camera is kicked:
// generateImpulse() uses defaultVelocity, generateImpulse(force) scales it by
// force, generateImpulse(velocity) takes a velocity as given. With the default
// gain a force of 50 along the default velocity jolts a nearby camera by
// about one world unit.
#include "engine/camera/Impulse.h"
#include "engine/core/Component.h"

namespace eng {

class ImpulseSource : public Component {
public:
    Vec3 defaultVelocity{0.0f, -1.0f, 0.0f};
    ImpulseShape shape;

    void generateImpulse() { generateImpulse(defaultVelocity); }
    void generateImpulse(float force) { generateImpulse(defaultVelocity * force); }
    void generateImpulse(Vec3 velocity);
};

}  // namespace eng
