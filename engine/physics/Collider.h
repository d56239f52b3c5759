#pragma once
// The base of every collider component: a shape on a scene object, offset by
// `center` in the object's frame and scaled by the object's scale, either
// solid or a trigger volume. The owner's tag, name and layer are what
// callbacks and queries report (`object()`).
//
// A collider registers with the PhysicsWorld while it is live (enabled on an
// active object) and leaves it when disabled or destroyed. It belongs to the
// nearest live RigidBody on its own object or above it: solid colliders then
// form that body's compound shape, trigger colliders follow the body. A
// collider with no body above it is static (it can still be moved by its
// placement). MeshCollider and HeightFieldCollider are always static.
//
// Limits: a shape takes its object's scale when the collider registers, and
// again when that object (or one between it and its body) is rescaled; a
// change of scale on a rigid body's own object reaches the colliders on that
// very object only when they register again. A zero scale gives no shape.
#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace eng {

class PhysicsWorld;
class RigidBody;
namespace detail {
struct ColliderRecord;
struct ShapeParts;
class WorldImpl;
}  // namespace detail

class Collider : public Component {
public:
    ~Collider() override;

    Vec3 center() const { return center_; }
    void setCenter(Vec3 center);
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    // The body whose compound (or trigger set) this collider is part of; null
    // while static or not registered.
    RigidBody* attachedRigidBody() const;
    // Registered with a physics world right now.
    bool registered() const { return record_ != nullptr; }

    void onEnable() final;
    void onDisable() final;

protected:
    enum class Kind { Primitive, StaticOnly, Mover };
    explicit Collider(Kind kind = Kind::Primitive) : kind_(kind) {}

    // Fills in the shape for the given absolute scale (its origin relative to
    // the collider's centre, and any data it refers to); false when the
    // parameters describe no shape.
    virtual bool buildShape(detail::ShapeParts& out, Vec3 scale) const = 0;
    // Rebuilds the shape after a parameter change (no-op while unregistered).
    void shapeChanged();
    detail::ColliderRecord* record() const { return record_; }
    PhysicsWorld* world() const { return world_; }

private:
    friend class detail::WorldImpl;

    Kind kind_;
    Vec3 center_{0.0f};
    bool trigger_ = false;
    PhysicsWorld* world_ = nullptr;
    detail::ColliderRecord* record_ = nullptr;
};

}  // namespace eng
