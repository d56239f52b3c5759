#pragma once
// A camera: the view the renderer draws from. The scene's main camera is the
// first active camera on an object tagged "MainCamera". The camera rig's brain
// moves the main camera's placement and sets its field of view.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/render/DrawList2D.h"

namespace eng {

class Engine;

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

private:
    float fieldOfView_ = 60.0f;
    float nearClip_ = 0.3f;
    float farClip_ = 3000.0f;
    Color background_{0.45f, 0.65f, 0.9f, 1.0f};
};

}  // namespace eng
