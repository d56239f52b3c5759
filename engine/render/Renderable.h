#pragma once
// The base of the components the renderer draws (MeshRenderer, LineRenderer,
// ParticleSystem) and the vertex those build on the CPU each frame. A
// renderable is drawn while it is live (enabled, on an active object).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Material.h"

namespace eng {

// A world-space vertex of a line ribbon or a particle quad.
struct FxVertex {
    Vec3 position;
    Color color;
    Vec2 uv;
};

struct FxGeometry {
    std::vector<FxVertex> vertices;
    std::vector<std::uint32_t> indices;
    void clear() {
        vertices.clear();
        indices.clear();
    }
};

class Renderable : public Component {
public:
    enum class Kind { Mesh, Line, Particles };
    virtual Kind renderKind() const = 0;

    const std::shared_ptr<Material>& material() const { return material_; }
    // Shares `material` (changes to it show on everything that holds it).
    void setMaterial(std::shared_ptr<Material> material) {
        material_ = std::move(material);
        ownsMaterial_ = false;
    }
    // Replaces a shared material with an own copy, once, and returns it.
    Material& ownMaterial();

protected:
    // A material made for this renderable alone.
    void setOwnMaterial(std::shared_ptr<Material> material) {
        material_ = std::move(material);
        ownsMaterial_ = true;
    }

    std::shared_ptr<Material> material_;

private:
    bool ownsMaterial_ = false;
};

}  // namespace eng
