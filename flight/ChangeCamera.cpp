/*
 * Switches a list of camera objects so that at most one is left active.
 */
#include "flight/ChangeCamera.h"

#include "engine/core/SceneObject.h"

namespace flight {

void ChangeCamera::Change() {
    if (Cameras.empty()) return;
    for (const auto& camera : Cameras)
        if (eng::SceneObject* o = camera.get()) o->setActive(false);
    index = index + 1;
    // With three cameras, index 2 becomes 3 and wraps to 0.
    if (index > static_cast<int>(Cameras.size()) - 1 || index < 0) index = 0;
    if (eng::SceneObject* o = Cameras[static_cast<std::size_t>(index)].get()) o->setActive(true);
}

}  // namespace flight
