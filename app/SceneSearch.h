#pragma once
// The bot's and the menu navigator's way to find a component the player can
// see: the first one in the active scene, searched root by root.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace app {

template <class T>
T* searchScene(eng::Engine& engine) {
    eng::Scene* scene = engine.scenes().activeScene();
    if (!scene) return nullptr;
    for (const auto& root : scene->roots())
        if (T* t = root->getComponentInChildren<T>()) return t;
    return nullptr;
}

}  // namespace app
