#pragma once
// Small helpers shared by the content builders: poses for assembling meshes
// from parts, a mesh object in one line, a deterministic hash for placing
// scenery, and setting a layer on a whole object tree.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/math/Types.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace content::game {

// Translation, then euler rotation (degrees, engine order), then scale.
eng::Mat4 pose(eng::Vec3 position, eng::Vec3 eulerDegrees = eng::Vec3(0.0f), eng::Vec3 scale = eng::Vec3(1.0f));

// A child object drawing `mesh` with `material`, at a local position.
eng::SceneObject& addMeshChild(eng::SceneObject& parent, const std::string& name, std::shared_ptr<eng::Mesh> mesh,
                               std::shared_ptr<eng::Material> material, eng::Vec3 localPosition = eng::Vec3(0.0f));

// A value in 0..1 from a seed (the same seed gives the same value).
float hashUnit(std::uint32_t seed);

// Sets the layer of an object and everything below it.
void setLayerRecursive(eng::SceneObject& object, int layer);

eng::Color rgb(float r, float g, float b, float a = 1.0f);

// Distance on the ground from (x, z) to the rectangle [x0, x1] x [z0, z1] (0 inside).
float outside(float x, float z, float x0, float x1, float z0, float z1);

}  // namespace content::game
