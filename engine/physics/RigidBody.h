#pragma once
// A rigid body component: makes its scene object move under physics. Its
// shape is the compound of the solid colliders on its object and below it
// (down to the next rigid body); its inertia comes from them, with the mass
// spread evenly over their volume.
//
// Drag: every physics step scales the velocity by max(0, 1 − drag·dt) and the
// angular velocity by max(0, 1 − angularDrag·dt) (Bullet's own damping stays
// 0). Continuous forces and torques (ForceMode::Force, Acceleration) act over
// the next physics step; impulses and velocity changes act at once, so a
// write then read of the velocity returns what was written, also inside the
// physics tick. Position, rotation and velocities are read from the
// simulation directly; a placement moved from outside moves the body (a
// teleport), and after each step the placement follows the body.
//
// A kinematic body is moved by its placement only (forces, gravity and drag
// do nothing to it); its velocity is derived from that motion, so it pushes
// dynamic bodies it moves into and it meets trigger volumes. Switching a body
// to dynamic starts it at rest.
//
// A rigid body on an object below another body's object moves on its own (it
// is not carried by the parent body); only its placement is written after the
// parent's.
//
// Limits: the inertia tensor is diagonalised once per change of colliders,
// mass or centre of mass; a body without solid colliders moves as a point
// mass with the inertia of a unit cube. While not registered (disabled, or
// on an inactive object) forces are ignored and velocities are kept for
// when it returns.
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/physics/BodyView.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class PhysicsWorld;
namespace detail {
struct BodyRecord;
class WorldImpl;
}  // namespace detail

class RigidBody final : public Component {
public:
    RigidBody() = default;
    ~RigidBody() override;

    float mass() const { return mass_; }
    void setMass(float mass);  // > 0; smaller values are raised to 1e-6
    float drag() const { return drag_; }
    void setDrag(float drag) { drag_ = drag; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float drag) { angularDrag_ = drag; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on) { useGravity_ = on; }
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);

    Vec3 velocity() const {
        if (!view_ || !view_->velocity) return velocity_;
        const float* v = view_->velocity;
        return Vec3(v[0], v[1], v[2]);
    }
    void setVelocity(Vec3 velocity);
    Vec3 angularVelocity() const;  // world space, radians per second
    void setAngularVelocity(Vec3 velocity);
    // Velocity of a world point moving with the body.
    Vec3 pointVelocity(Vec3 worldPoint) const;

    Vec3 position() const;  // the object's world position
    void setPosition(Vec3 position);
    Quat rotation() const;  // the object's world rotation
    void setRotation(const Quat& rotation);
    // Both at once (one read of the body where it needs two). Inline, as
    // are the continuous force and torque: the flight model calls them per
    // plane per physics step, and a vector passed by value to an out-of-line
    // call goes through the stack in pieces.
    void pose(Vec3& position, Quat& rotation) const {
        const SceneObject& o = object();
        const Placement& p = o.placement();
        if (!o.parent()) {  // the usual body: its local pose is its world pose
            position = p.localPosition();
            rotation = p.localRotation();
            return;
        }
        position = p.position();
        rotation = p.rotation();
    }
    // The object's world axes: the columns of its rotation's matrix (x the
    // right, y up, z forward). Read from the simulated body's own matrix where
    // that mirrors the placement, so no quaternion is converted; equal to the
    // rotation's within float rounding.
    void axes(Vec3& right, Vec3& up, Vec3& forward) const {
        // The mirror is current unless the placement moved since it was
        // written; with turned principal axes its matrix is not the object's.
        if (view_ && view_->basis && view_->axesAligned && detail::poseStamp(object()) == view_->stamp) {
            const float* m = view_->basis;
            right = Vec3(m[0], m[4], m[8]);
            up = Vec3(m[1], m[5], m[9]);
            forward = Vec3(m[2], m[6], m[10]);
            return;
        }
        axesOfRotation(right, up, forward);
    }

    // Centre of mass in the object's frame (rotated with it, unscaled).
    // Computed from the colliders until set; reset returns to that.
    Vec3 centerOfMass() const;
    void setCenterOfMass(Vec3 local);
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    // Principal moments of inertia (about the centre of mass).
    Vec3 inertiaTensor() const;

    void addForce(Vec3 force, ForceMode mode = ForceMode::Force) {
        if (!record_ || kinematic_) return;
        if (mode == ForceMode::Force)
            force_ += force;
        else
            addLinear(force, mode);
    }
    void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force) {
        if (!record_ || kinematic_) return;
        if (mode == ForceMode::Force)
            torque_ += torque;
        else
            addAngular(torque, mode);
    }
    void addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
    // Pushes the body away from `centre` with `force` × (1 − d / radius),
    // where d is the distance from the centre to the body's bounds (0 inside
    // them); nothing beyond the radius, and no falloff for a radius <= 0. The
    // force acts at the point of the bounds nearest the centre, so an
    // off-centre blast also spins the body. No upward modifier.
    void addExplosionForce(float force, Vec3 centre, float radius, ForceMode mode = ForceMode::Force);

    // Registered with a physics world right now.
    bool registered() const { return record_ != nullptr; }
    PhysicsWorld* world() const { return world_; }

    void onEnable() final;
    void onDisable() final;

private:
    friend class detail::WorldImpl;

    void axesOfRotation(Vec3& right, Vec3& up, Vec3& forward) const;
    void addLinear(Vec3 force, ForceMode mode);
    void addAngular(Vec3 torque, ForceMode mode);

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool kinematic_ = false;
    bool explicitCenter_ = false;
    Vec3 centerOfMass_{0.0f};
    Vec3 velocity_{0.0f};          // kept while not registered
    Vec3 angularVelocity_{0.0f};
    Vec3 force_{0.0f};             // continuous force for the next step (world)
    Vec3 torque_{0.0f};            // continuous torque for the next step (world)
    Vec3 angularAcceleration_{0.0f};
    PhysicsWorld* world_ = nullptr;
    detail::BodyRecord* record_ = nullptr;
    const detail::BodyView* view_ = nullptr;  // the same record, as the inline reads see it
};

}  // namespace eng
