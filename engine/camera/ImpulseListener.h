#pragma once
// Makes a camera feel shake impulses. Put it on a virtual camera's object
// (that camera shakes, and so does the brain while it shows it) or on the
// brain's object (whatever the brain shows shakes). The shake moves the pose
// by the summed impulse displacement times `gain` and tilts it by
// `rotationGain` degrees per world unit of displacement (pitch from the
// vertical part, heading from the sideways part). It changes only the pose
// the brain writes, never the listener object's own placement, so nothing
// drifts once the impulses are over.
#include "engine/camera/CameraBlend.h"
#include "engine/core/Component.h"

namespace eng {

class ImpulseListener : public Component {
public:
    float gain = 1.0f;
    float rotationGain = 1.0f;  // degrees per world unit

    // The displacement felt at `where` now.
    Vec3 displacementAt(Vec3 where) const;
    // The pose shaken by what is felt at its position now.
    CameraPose apply(const CameraPose& pose) const;
};

}  // namespace eng
