#pragma once
// Keeps one camera brain and one UI event system across the scenes that are
// loaded at once. The first of each to be registered stays; a later scene's
// copy has its object destroyed when this component is created. Nothing is
// made persistent here: a registered one is replaced only once it has been
// destroyed with its scene.
//
// The engine routes every pointer through its one UI system, so a scene's
// "event system" is the scene object that stands for that routing in the
// scene (by convention the root object "EventSystem" beside the canvases);
// keeping one of them keeps a scene from bringing a second input root along
// with a persistent one.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"

namespace eng {
class CameraBrain;
class SceneObject;
}  // namespace eng

namespace play {

class Singleton : public eng::Component {
public:
    static inline eng::AppStatic<eng::Handle<eng::CameraBrain>> camrigBrainSingleton;
    static inline eng::AppStatic<eng::Handle<eng::SceneObject>> eventSystemSingleton;

    // Fields in declared order (set by the scene builder).
    eng::Handle<eng::CameraBrain> camrigBrain;
    eng::Handle<eng::SceneObject> eventSystem;

    void onCreate() override;
};

}  // namespace play
