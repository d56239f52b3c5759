#pragma once
// A static triangle mesh collider: vertices in the object's frame (scaled by
// the object's scale, offset by `center`) and three indices per triangle.
// Always static, even below a rigid body (a warning is logged then); both
// faces of each triangle collide. The collider keeps its own copy of the data.
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

namespace eng {

class MeshCollider final : public Collider {
public:
    MeshCollider();

    // Indices outside the vertex list, or a count not divisible by three,
    // leave the collider without a shape (logged).
    void setMesh(std::vector<Vec3> vertices, std::vector<std::uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

private:
    bool buildShape(detail::ShapeParts& out, Vec3 scale) const override;
    std::vector<Vec3> vertices_;
    std::vector<std::uint32_t> indices_;
};

}  // namespace eng
