/*
 * Stamps an impulse with the current place and time; the shape is copied, so later edits leave
 * impulses under way unchanged.
 */
#include "engine/camera/ImpulseSource.h"

#include "engine/camera/CameraRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

void ImpulseSource::generateImpulse(Vec3 velocity) {
    ImpulseEvent e;
    e.origin = placement().position();
    e.velocity = velocity;
    e.startTime = engine().time().time();
    e.shape = shape;
    CameraRegistry::of(engine()).addImpulse(e);
}

}  // namespace eng
