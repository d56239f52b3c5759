/*
 * Gives a sky a default material whenever it is handed none or null, and finds the scene's sky by
 * a fresh walk on each call.
 */
#include "engine/render/Sky.h"

#include "engine/render/SceneWalk.h"

namespace eng {

std::shared_ptr<Material> Sky::makeMaterial() {
    auto m = Material::make({1, 1, 1, 1}, Shading::Unlit);
    m->setFloat(kRotation, 0.0f);
    m->setFloat(kCloudCover, 0.45f);
    return m;
}

Sky::Sky() : material_(makeMaterial()) {}

Sky::Sky(std::shared_ptr<Material> material) : material_(material ? std::move(material) : makeMaterial()) {}

// Holders of the previous material keep it, but their changes no longer reach this sky.
void Sky::setMaterial(std::shared_ptr<Material> material) { material_ = material ? std::move(material) : makeMaterial(); }

Sky* Sky::find(Engine& engine) { return findFirstLive<Sky>(engine); }

std::shared_ptr<Material> Sky::sceneMaterial(Engine& engine) {
    Sky* sky = find(engine);
    return sky ? sky->material() : nullptr;
}

}  // namespace eng
