#pragma once
// Camera poses and the blends between them. A pose is what the camera brain
// writes into the main camera: a world position, a world rotation and a
// vertical field of view in degrees. A blend is a style (the curve of its
// weight over time) and a duration in seconds; a cut is a blend of 0 s (or
// the Cut style), which jumps at once.
//
// Poses blend component-wise: positions and fields of view linearly,
// rotations along the shorter arc. Pure value types, no engine state.
#include "engine/math/Types.h"

namespace eng {

struct CameraPose {
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
};

enum class BlendStyle {
    Cut,        // jump at once, whatever the duration
    EaseInOut,  // smoothstep: slow start, slow end (the default)
    EaseIn,     // slow start
    EaseOut,    // slow end
    Linear,
};

struct CameraBlend {
    BlendStyle style = BlendStyle::EaseInOut;
    float duration = 2.0f;  // seconds

    bool isCut() const { return style == BlendStyle::Cut || duration <= 0.0f; }
    // The weight of the blend's target after `elapsed` seconds, 0..1.
    float weight(float elapsed) const;
};

// The pose t of the way from a to b (t clamped to 0..1).
CameraPose blendPoses(const CameraPose& a, const CameraPose& b, float t);

}  // namespace eng
