#include "content/game/GhostPlanes.h"

#include <memory>

#include "content/game/ContentMath.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "flight/Rotate.h"

namespace content::game {

eng::TemplateRef makeGhostPlane(const PlaneLook& look, const GhostLookData& ghost, const PlanePartsData& parts) {
    auto body = std::make_shared<eng::Mesh>(PlaneModels::body(look));
    auto propeller = std::make_shared<eng::Mesh>(PlaneModels::propeller());
    auto material = eng::Material::make(ghost.tint, ghost.unlit ? eng::Shading::Unlit : eng::Shading::Lit);
    material->setBlend(eng::BlendMode::Transparent);
    const float spinSpeed = parts.propellerSpeed;
    return eng::makeTemplate("Ghost " + look.name, [body, propeller, material, spinSpeed](eng::SceneObject& root) {
        addMeshChild(root, "Model", body, material);
        eng::SceneObject& prop = addMeshChild(root, "Propeller", propeller, material, {0.0f, 0.0f, PlaneModels::kPropellerZ});
        auto& spin = prop.addComponent<flight::Rotate>();
        spin.rotationAxis = flight::RotationAxis::z;
        spin.updateMethod = flight::UpdateMethod::FrameTick;
        spin.speed = spinSpeed;
        setLayerRecursive(root, eng::kIgnoreRaycastLayer);
    });
}

}  // namespace content::game
