#pragma once
// Draws a shared mesh with a shared material at its object's placement
// (position, rotation and scale, parents included). Either may be null, in
// which case nothing is drawn.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/Renderable.h"

namespace eng {

class MeshRenderer : public Renderable {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : mesh_(std::move(mesh)) {
        setMaterial(std::move(material));
    }

    Kind renderKind() const override { return Kind::Mesh; }

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

private:
    std::shared_ptr<Mesh> mesh_;
};

}  // namespace eng
