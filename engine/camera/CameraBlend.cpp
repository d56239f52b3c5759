/*
 * Turns elapsed time into a blend weight from 0 to 1 and mixes two camera poses by such a weight.
 */
#include "engine/camera/CameraBlend.h"

#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"

namespace eng {

float CameraBlend::weight(float elapsed) const {
    if (isCut()) return 1.0f;
    const float t = clamp01(elapsed / duration);
    // At t = 0.25 EaseInOut gives about 0.156, EaseIn 0.0625, EaseOut 0.4375 and Linear 0.25.
    switch (style) {
        case BlendStyle::EaseInOut: return t * t * (3.0f - 2.0f * t);
        case BlendStyle::EaseIn: return t * t;
        case BlendStyle::EaseOut: return 1.0f - (1.0f - t) * (1.0f - t);
        case BlendStyle::Linear: return t;
        case BlendStyle::Cut: break;
    }
    return 1.0f;
}

CameraPose blendPoses(const CameraPose& a, const CameraPose& b, float t) {
    // Clamped so that a weight outside 0..1 cannot carry the pose past a or b.
    t = clamp01(t);
    CameraPose out;
    out.position = a.position + (b.position - a.position) * t;
    out.rotation = slerp(a.rotation, b.rotation, t);
    out.fieldOfView = lerp(a.fieldOfView, b.fieldOfView, t);
    return out;
}

}  // namespace eng
