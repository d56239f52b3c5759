/*
 * The camera brain and the event system go through the same test: a slot that is empty or already
 * holds this scene's own object takes it, while a slot held by another keeps its holder.
 */
#include "play/Singleton.h"

#include "engine/camera/CameraBrain.h"
#include "engine/core/SceneObject.h"

namespace play {

void Singleton::onCreate() {
    eng::CameraBrain* brain = camrigBrainSingleton.get();
    if (brain && brain != camrigBrain.get()) {
        // The whole object carrying the brain goes, not just the component.
        if (eng::CameraBrain* mine = camrigBrain.get()) mine->object().destroy();
    } else {
        camrigBrainSingleton = camrigBrain;
    }

    eng::SceneObject* events = eventSystemSingleton.get();
    if (events && events != eventSystem.get()) {
        if (eng::SceneObject* mine = eventSystem.get()) mine->destroy();
    } else {
        eventSystemSingleton = eventSystem;
    }
}

}  // namespace play
