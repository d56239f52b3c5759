/*
 * Stateless helpers that compose part poses, create mesh children, hash seeds and measure ground
 * distance; nothing is kept between calls.
 */
#include "content/game/ContentMath.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/math/Rotation.h"
#include "engine/render/MeshRenderer.h"

namespace content::game {

eng::Mat4 pose(eng::Vec3 position, eng::Vec3 eulerDegrees, eng::Vec3 scale) {
    return glm::translate(eng::Mat4(1.0f), position) * glm::mat4_cast(eng::fromEuler(eulerDegrees)) *
           glm::scale(eng::Mat4(1.0f), scale);
}

eng::SceneObject& addMeshChild(eng::SceneObject& parent, const std::string& name, std::shared_ptr<eng::Mesh> mesh,
                               std::shared_ptr<eng::Material> material, eng::Vec3 localPosition) {
    eng::SceneObject& o = parent.createChild(name);
    o.placement().setLocalPosition(localPosition);
    o.addComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

float hashUnit(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    // Keeping the low 24 bits lets a float hold the integer exactly, and dividing by 2^24 - 1
    // makes both 0 and 1 reachable. Seed 0 gives 0, since each mixing step leaves it at 0.
    return static_cast<float>(h & 0xffffffu) / 16777215.0f;
}

void setLayerRecursive(eng::SceneObject& object, int layer) {
    object.setLayer(layer);
    for (const auto& child : object.children()) setLayerRecursive(*child, layer);
}

eng::Color rgb(float r, float g, float b, float a) { return eng::Color{r, g, b, a}; }

float outside(float x, float z, float x0, float x1, float z0, float z1) {
    // Between x0 and x1 neither difference is positive, so 0 wins; x = -100 with x0 = -90 gives dx
    // = 10.
    const float dx = std::max({x0 - x, 0.0f, x - x1});
    const float dz = std::max({z0 - z, 0.0f, z - z1});
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace content::game
