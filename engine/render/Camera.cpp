#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

Camera* Camera::main(Engine& engine) {
    for (SceneObject* o : engine.scenes().findAllWithTag(kMainCameraTag))
        if (Camera* c = o->getComponent<Camera>(); c && c->isLive()) return c;
    return nullptr;
}

}  // namespace eng
