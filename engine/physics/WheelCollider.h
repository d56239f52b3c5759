#pragma once
// A wheel for a rigid body: a ray-cast suspension that pushes its body, not a
// collider of its own. Put it on the body's object or below it; it acts on
// the nearest live RigidBody above it (nothing while that body is kinematic,
// or when there is none).
//
// Each physics step the wheel casts a ray from its mount point (`center` in
// the wheel object's frame) down its object's −y axis, over
// suspensionDistance + radius, against every solid collider but its own
// body's. While the ray hits, the wheel is grounded and, at the hit point:
//   suspension  pushes along the wheel's +y with spring × compression −
//               damper × (speed of the mount along +y), never pulling;
//               compression is measured from full extension;
//   sideways    friction cancels sliding across the wheel, up to
//               friction × the suspension load;
//   motor       motorTorque / radius pushes along the wheel's forward axis
//               (projected onto the ground);
//   braking     brakeTorque / radius plus rollingResistance × load resist
//               rolling, never reversing it.
// These are solved together for all wheels of a body, implicitly, so a stiff
// spring on a light body settles instead of jittering.
//
// Limits: no wheel mass or spin inertia (rpm is the ground speed over the
// radius); one ray per wheel, so a wheel can drop into a gap narrower than
// itself; up to 16 wheels per body (more are ignored).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace eng {

class Collider;
class PhysicsWorld;
class RigidBody;
namespace detail {
class WorldImpl;
}

// Where a grounded wheel touches the ground.
struct WheelHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};
    Collider* collider = nullptr;  // valid until the end of the engine step
    float force = 0.0f;            // suspension force of the last step
    float compression = 0.0f;      // 0 (fully extended) .. suspensionDistance (and beyond when bottomed out)
};

class WheelCollider final : public Component {
public:
    WheelCollider() = default;
    ~WheelCollider() override;

    Vec3 center() const { return center_; }
    void setCenter(Vec3 center) { center_ = center; }
    float radius() const { return radius_; }
    void setRadius(float radius) { radius_ = radius; }
    float suspensionDistance() const { return suspensionDistance_; }
    void setSuspensionDistance(float distance) { suspensionDistance_ = distance; }
    float spring() const { return spring_; }
    void setSpring(float spring) { spring_ = spring; }
    float damper() const { return damper_; }
    void setDamper(float damper) { damper_ = damper; }
    float motorTorque() const { return motorTorque_; }
    void setMotorTorque(float torque) { motorTorque_ = torque; }
    float brakeTorque() const { return brakeTorque_; }
    void setBrakeTorque(float torque) { brakeTorque_ = torque; }
    float rollingResistance() const { return rollingResistance_; }
    void setRollingResistance(float coefficient) { rollingResistance_ = coefficient; }
    float friction() const { return friction_; }
    void setFriction(float coefficient) { friction_ = coefficient; }

    bool isGrounded() const { return grounded_; }
    // The contact of the last step; false (and `hit` untouched) when airborne.
    bool groundHit(WheelHit& hit) const;
    float rpm() const { return rpm_; }

    void onEnable() final;
    void onDisable() final;

private:
    friend class detail::WorldImpl;

    Vec3 center_{0.0f};
    float radius_ = 0.5f;
    float suspensionDistance_ = 0.3f;
    float spring_ = 35000.0f;
    float damper_ = 4500.0f;
    float motorTorque_ = 0.0f;
    float brakeTorque_ = 0.0f;
    float rollingResistance_ = 0.015f;
    float friction_ = 1.0f;

    // last step's state
    bool grounded_ = false;
    WheelHit hit_;
    float rpm_ = 0.0f;
    // impulses of the last step, the solver's first guess in the next (warm start)
    float loadImpulse_ = 0.0f;
    float sideImpulse_ = 0.0f;
    float rollImpulse_ = 0.0f;
    // the body it drives, found again when its parents or the world's bodies change
    Handle<RigidBody> body_;
    std::uint64_t chain_ = 0;
    std::uint64_t bodiesEpoch_ = 0;
    PhysicsWorld* world_ = nullptr;
    bool registered_ = false;
};

}  // namespace eng
