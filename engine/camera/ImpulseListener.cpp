/*
 * Samples the registry's summed impulses at the pose's unshaken position, then shifts and tilts a
 * copy of that pose.
 */
#include "engine/camera/ImpulseListener.h"

#include "engine/camera/CameraRegistry.h"
#include "engine/core/Engine.h"
#include "engine/math/Rotation.h"

namespace eng {

Vec3 ImpulseListener::displacementAt(Vec3 where) const {
    return CameraRegistry::of(engine()).impulseAt(where, engine().time().time()) * gain;
}

CameraPose ImpulseListener::apply(const CameraPose& pose) const {
    const Vec3 d = displacementAt(pose.position);
    CameraPose out = pose;
    out.position += d;
    if (rotationGain != 0.0f) {
        // In the camera's own frame, y is the vertical part and x the sideways part, whichever way
        // the camera faces.
        const Vec3 local = rotate(glm::inverse(pose.rotation), d);
        const Quat tilt = angleAxis(-local.y * rotationGain, Vec3(1.0f, 0.0f, 0.0f)) *
                          angleAxis(local.x * rotationGain, Vec3(0.0f, 1.0f, 0.0f));
        // Multiplying on the right turns about the camera's own axes, not the world's.
        out.rotation = pose.rotation * tilt;
    }
    return out;
}

}  // namespace eng
