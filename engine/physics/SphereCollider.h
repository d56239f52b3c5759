#pragma once
// A sphere collider of `radius` around `center`; the radius scales with the
// largest absolute component of the object's scale.
#include "engine/physics/Collider.h"

namespace eng {

class SphereCollider final : public Collider {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius) : radius_(radius) {}

    float radius() const { return radius_; }
    void setRadius(float radius);

private:
    bool buildShape(detail::ShapeParts& out, Vec3 scale) const override;
    float radius_ = 0.5f;
};

}  // namespace eng
