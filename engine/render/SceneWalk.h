#pragma once
// Walks the live components of one type in the active and the persistent
// scene, depth first, skipping inactive subtrees. The renderer gathers what
// to draw with it whenever what is live changed (SceneDrawables), and
// components use it to find the scene's sky, light and environment without a
// registry (so headless runs, which have no renderer, find them the same way).
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace detail {
template <class T, class F>
bool walkLive(const SceneObject& o, F& f) {
    if (!o.activeSelf()) return true;
    for (const auto& c : o.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && t->isLive())
            if (!f(*t)) return false;
    for (const auto& child : o.children())
        if (!walkLive<T>(*child, f)) return false;
    return true;
}
}  // namespace detail

// Calls f(T&) for each live T; f returns false to stop the walk.
template <class T, class F>
void forEachLive(Engine& engine, F&& f) {
    for (Scene* scene : {engine.scenes().activeScene(), &engine.scenes().persistentScene()}) {
        if (!scene || !scene->isActive()) continue;
        for (const auto& root : scene->roots())
            if (!detail::walkLive<T>(*root, f)) return;
    }
}

template <class T>
T* findFirstLive(Engine& engine) {
    T* found = nullptr;
    forEachLive<T>(engine, [&found](T& t) {
        found = &t;
        return false;
    });
    return found;
}

}  // namespace eng
