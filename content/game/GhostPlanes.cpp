#include "content/game/GhostPlanes.h"

#include <memory>

#include "content/game/ContentMath.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "content/game/PlaneTemplates.h"

namespace content::game {

eng::TemplateRef makeGhostPlane(const PlaneLook& look, const GhostLookData& ghost, const PlanePartsData& parts) {
    auto body = std::make_shared<eng::Mesh>(PlaneModels::body(look));
    auto propeller = std::make_shared<eng::Mesh>(PlaneModels::propeller());
    const std::vector<PropellerMount> mounts = PlaneModels::propellerMounts(look);
    auto material = eng::Material::make(ghost.tint, ghost.unlit ? eng::Shading::Unlit : eng::Shading::Lit);
    material->setBlend(eng::BlendMode::Transparent);
    const float spinSpeed = parts.propellerSpeed;
    return eng::makeTemplate("Ghost " + look.name, [body, propeller, mounts, material, spinSpeed](eng::SceneObject& root) {
        addMeshChild(root, "Model", body, material);
        addPropellers(root, mounts, propeller, material, spinSpeed);
        setLayerRecursive(root, eng::kIgnoreRaycastLayer);
    });
}

}  // namespace content::game
