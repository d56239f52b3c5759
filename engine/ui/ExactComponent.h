#pragma once
// The first component of exactly type T on an object (not being destroyed),
// for the final classes the layout asks about on every rectangle it works
// out (Canvas, RectLayout): one type comparison per component instead of
// dynamic_cast's walk over each component's class tree.
#include <type_traits>
#include <typeinfo>

#include "engine/core/SceneObject.h"

namespace eng::ui {

template <class T>
T* exactComponent(const SceneObject& object) {
    static_assert(std::is_final_v<T>, "an exact type test finds only T itself");
    for (const auto& c : object.components()) {
        const Component& component = *c;  // typeid of a named reference: clang sees no side effect in it
        if (typeid(component) == typeid(T) && !component.destroyRequested()) return static_cast<T*>(c.get());
    }
    return nullptr;
}

}  // namespace eng::ui
