#pragma once
// Switching scene objects that a component refers to on and off; a reference
// to an object that is gone is skipped.
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

namespace play {

inline void setActive(const eng::Handle<eng::SceneObject>& object, bool active) {
    if (eng::SceneObject* o = object.get()) o->setActive(active);
}

inline void setAllActive(const std::vector<eng::Handle<eng::SceneObject>>& objects, bool active) {
    for (const auto& o : objects) setActive(o, active);
}

}  // namespace play
