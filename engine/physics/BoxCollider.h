#pragma once
// A box collider: full edge lengths `size` along the object's x, y and z,
// centred on `center`.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider final : public Collider {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size) : size_(size) {}

    Vec3 size() const { return size_; }
    void setSize(Vec3 size);

private:
    bool buildShape(detail::ShapeParts& out, Vec3 scale) const override;
    Vec3 size_{1.0f};
};

}  // namespace eng
