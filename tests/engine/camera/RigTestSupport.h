#pragma once
// Shared set-up for the camera rig tests: an engine on a fake clock with a
// main camera carrying a brain, and helpers to place virtual cameras.
#include <string>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/camera/CameraRegistry.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace eng::test {

struct RigFixture : EngineFixture {
    RigFixture() {
        engine.addSystem<CameraRegistry>();
        SceneObject& o = scene->createObject("Main Camera");
        o.setTag(std::string(Camera::kMainCameraTag));
        camera = &o.addComponent<Camera>();
        brain = &o.addComponent<CameraBrain>();
        cameraObject = &o;
    }

    // A fixed virtual camera at `position`, turned `heading` degrees about y.
    VirtualCamera& fixedCamera(const std::string& name, Vec3 position, int priority, float heading = 0.0f,
                               float fov = 60.0f) {
        SceneObject& o = scene->createObject(name);
        o.placement().setPosition(position);
        o.placement().setRotation(angleAxis(heading, Vec3(0, 1, 0)));
        auto& vcam = o.addComponent<VirtualCamera>();
        vcam.priority = priority;
        vcam.fieldOfView = fov;
        return vcam;
    }

    Vec3 shownPosition() const { return cameraObject->placement().position(); }

    SceneObject* cameraObject = nullptr;
    Camera* camera = nullptr;
    CameraBrain* brain = nullptr;
};

}  // namespace eng::test
