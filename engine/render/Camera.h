#pragma once
// A camera: the view the renderer draws from. The scene's main camera is the
// first active camera on an object tagged "MainCamera". The camera rig's brain
// moves the main camera's placement and sets its field of view.
//
// It looks along its object's +z with +y up (left-handed world). Matrices:
// view = world to camera; projection = GL clip space (depth -1..1) for an
// aspect ratio; screen points are pixels with the origin bottom-left, y up,
// like the 2D draw list.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace eng {

class Engine;
struct ScreenSize;

class Camera : public Component {
public:
    static constexpr std::string_view kMainCameraTag = "MainCamera";

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    float nearClip() const { return nearClip_; }
    float farClip() const { return farClip_; }
    void setClipPlanes(float nearClip, float farClip) {
        nearClip_ = nearClip;
        farClip_ = farClip;
    }
    Color background() const { return background_; }
    void setBackground(Color c) { background_ = c; }

    // The scene's main camera, or null.
    static Camera* main(Engine& engine);

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;
    Mat4 viewProjection(const ScreenSize& screen) const;
    // Pixel position of a world point (x, y) and its distance in front of
    // the camera along the view axis (z; <= 0 means behind the camera).
    Vec3 worldToScreenPoint(Vec3 world, const ScreenSize& screen) const;

private:
    // The matrices last worked out and what they came from: the HUD projects
    // several points a frame through a camera that has not moved.
    struct Matrices {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        float fieldOfView = 0.0f, nearClip = 0.0f, farClip = 0.0f, aspect = 0.0f;
        Mat4 view{1.0f}, projection{1.0f};
        bool valid = false;
    };
    const Matrices& matrices(float aspect) const;

    mutable Matrices matrices_;
    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 3000.0f;
    Color background_{0.45f, 0.65f, 0.9f, 1.0f};
};

// Width over height, 1 for an empty screen.
float aspectOf(const ScreenSize& screen);

}  // namespace eng
