#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace {

// The first object of the subtree, depth first, that is active and not being
// destroyed (nor below one that is), carries the tag and whose first camera
// is live. The renderer asks every frame: one walk that stops there, with
// no list of every tagged object.
Camera* firstTaggedCamera(const SceneObject& o, std::string_view tag) {
    if (!o.activeSelf() || o.destroyRequested()) return nullptr;
    if (o.compareTag(tag))
        if (Camera* c = o.getComponent<Camera>(); c && c->isLive()) return c;
    for (const auto& child : o.children())
        if (Camera* c = firstTaggedCamera(*child, tag)) return c;
    return nullptr;
}

}  // namespace

Camera* Camera::main(Engine& engine) {
    for (Scene* scene : {engine.scenes().activeScene(), &engine.scenes().persistentScene()}) {
        if (!scene) continue;
        for (const auto& root : scene->roots())
            if (Camera* c = firstTaggedCamera(*root, kMainCameraTag)) return c;
    }
    return nullptr;
}

float aspectOf(const ScreenSize& screen) {
    return screen.width > 0 && screen.height > 0 ? static_cast<float>(screen.width) / static_cast<float>(screen.height)
                                                 : 1.0f;
}

Mat4 Camera::viewMatrix() const {
    const Placement& p = placement();
    const Mat4 pose = glm::translate(Mat4(1.0f), p.position()) * glm::mat4_cast(p.rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix(float aspect) const {
    // GLM_FORCE_LEFT_HANDED: a left-handed perspective, +z into the screen.
    return glm::perspective(fieldOfView_ * kDeg2Rad, aspect, nearClip_, farClip_);
}

const Camera::Matrices& Camera::matrices(float aspect) const {
    const Placement& p = placement();
    const Vec3 position = p.position();
    const Quat rotation = p.rotation();
    Matrices& m = matrices_;
    if (m.valid && m.position == position && m.rotation == rotation && m.fieldOfView == fieldOfView_ &&
        m.nearClip == nearClip_ && m.farClip == farClip_ && m.aspect == aspect)
        return m;
    m = {position, rotation, fieldOfView_, nearClip_, farClip_, aspect, viewMatrix(), projectionMatrix(aspect), true};
    return m;
}

Mat4 Camera::viewProjection(const ScreenSize& screen) const {
    const Matrices& m = matrices(aspectOf(screen));
    return m.projection * m.view;
}

Vec3 Camera::worldToScreenPoint(Vec3 world, const ScreenSize& screen) const {
    const Matrices& m = matrices(aspectOf(screen));
    const Vec4 viewPos = m.view * Vec4(world, 1.0f);
    const Vec4 clip = m.projection * viewPos;
    if (clip.w == 0.0f) return {0.0f, 0.0f, viewPos.z};
    const Vec3 ndc = Vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(screen.width),
            (ndc.y * 0.5f + 0.5f) * static_cast<float>(screen.height), viewPos.z};
}

}  // namespace eng
