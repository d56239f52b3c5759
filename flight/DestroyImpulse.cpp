/*
 * Sets off the blast entirely in the first-frame call, so rb, Force and Radius must be filled in
 * before then. Empty piece handles are skipped.
 */
#include "flight/DestroyImpulse.h"

#include "engine/camera/ImpulseSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"

namespace flight {

void DestroyImpulse::onFirstFrame() {
    const eng::Vec3 centre = placement().position();
    for (const auto& piece : rb)
        if (eng::RigidBody* body = piece.get()) body->addExplosionForce(Force, centre, Radius, eng::ForceMode::Force);
    source = getComponent<eng::ImpulseSource>();
    if (eng::ImpulseSource* s = source.get()) s->generateImpulse(kShakeForce);
}

}  // namespace flight
