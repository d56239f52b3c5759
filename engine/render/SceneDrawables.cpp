/*
 * Rebuilds the cached draw lists in one walk over the live components, sorting each by its dynamic
 * type, and returns early while the engine and its live generation are unchanged.
 */
#include "engine/render/SceneDrawables.h"

#include "engine/render/Lighting.h"
#include "engine/render/Renderable.h"
#include "engine/render/SceneWalk.h"
#include "engine/render/Sky.h"

namespace eng {

void SceneDrawables::refresh(Engine& engine) {
    if (engine_ == &engine && generation_ == engine.liveGeneration()) return;
    engine_ = &engine;
    generation_ = engine.liveGeneration();
    ++walks_;
    renderables_.clear();
    light_ = nullptr;
    environment_ = nullptr;
    sky_ = nullptr;
    forEachLive<Component>(engine, [this](Component& c) {
        if (auto* r = dynamic_cast<Renderable*>(&c)) {
            renderables_.push_back(r);
            return true;
        }
        // The null tests keep the first match; the walk still goes on, since more renderables may
        // follow.
        if (!light_) light_ = dynamic_cast<DirectionalLight*>(&c);
        if (!environment_) environment_ = dynamic_cast<RenderEnvironment*>(&c);
        if (!sky_) sky_ = dynamic_cast<Sky*>(&c);
        return true;
    });
}

}  // namespace eng
