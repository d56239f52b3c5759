/*
 * Builds a template that draws a plane look's body and propellers with one blended material.
 */
#include "content/game/GhostPlanes.h"

#include <memory>

#include "content/game/ContentMath.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "content/game/PlaneMeshes.h"
#include "content/game/PlaneTemplates.h"

namespace content::game {

eng::TemplateRef makeGhostPlane(const PlaneLook& look, const GhostLookData& ghost, const PlanePartsData& parts) {
    // Only a level with a kept run places a ghost: its meshes are built then, once.
    auto meshes = std::make_shared<PlaneMeshes>(look);
    auto material = eng::Material::make(ghost.tint, ghost.unlit ? eng::Shading::Unlit : eng::Shading::Lit);
    material->setBlend(eng::BlendMode::Transparent);
    const float spinSpeed = parts.propellerSpeed;
    // The captured shared pointers keep meshes and material alive with the template, and the
    // ghosts made from it share them; look and parts themselves are not needed afterwards.
    return eng::makeTemplate("Ghost " + look.name, [meshes, material, spinSpeed](eng::SceneObject& root) {
        addMeshChild(root, "Model", meshes->body(), material);
        addPropellers(root, meshes->propellerMounts(), meshes->propeller(), material, spinSpeed);
        // Must come last, as the walk reaches only children that already exist.
        setLayerRecursive(root, eng::kIgnoreRaycastLayer);
    });
}

}  // namespace content::game
