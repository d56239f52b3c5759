#pragma once
// A capsule collider: `height` is the full length including both caps (at
// least twice the radius; shorter gives a sphere), along the object's x, y or
// z axis (`direction` 0, 1 or 2; y by default), centred on `center`.
#include "engine/physics/Collider.h"

namespace eng {

class CapsuleCollider final : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(float radius, float height, int direction = 1)
        : radius_(radius), height_(height), direction_(direction) {}

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    int direction() const { return direction_; }
    void setDirection(int axis);

private:
    bool buildShape(detail::ShapeParts& out, Vec3 scale) const override;
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace eng
