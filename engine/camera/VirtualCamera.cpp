/*
 * Works out a virtual camera's pose once per update: first the position, then the aim from that
 * position, then the shake. The unshaken position and rotation are carried from one update to the
 * next and damped towards their goals. Enabling the camera registers it and clears that history,
 * so the first update after it jumps straight to the goal.
 */
#include "engine/camera/VirtualCamera.h"

#include <cmath>

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"

namespace eng {

namespace {
// ln(100): after `damping` seconds 1 % of a gap is left.
constexpr float kDampingRate = 4.60517f;

// The exponential makes the result independent of the frame rate. With damping 1, a step of 0.5 s
// closes 90 % of the gap, and two such steps close 99 %, just as one step of 1 s does.
float dampingFactor(float damping, float dt) {
    if (damping <= 0.0f) return 1.0f;
    return 1.0f - std::exp(-kDampingRate * dt / damping);
}
}  // namespace

void VirtualCamera::onEnable() {
    CameraRegistry& registry = CameraRegistry::of(engine());
    activationSerial_ = registry.nextActivationSerial();
    registry.add(*this);
    hasPrevious_ = false;
}

void VirtualCamera::onDisable() { CameraRegistry::of(engine()).remove(*this); }

bool VirtualCamera::bodyPosition(float dt, bool snap, Vec3& out) {
    if (body == Body::Hard) {
        out = placement().position();
        return true;
    }
    SceneObject* target = follow();
    if (!target) return false;
    const Placement& t = target->placement();
    const Quat frame = t.rotation();
    const Vec3 desired = t.position() + rotate(frame, followOffset);
    if (snap) {
        out = desired;
        return true;
    }
    // The gap is measured in the target's frame so that each axis of followDamping acts along the
    // target's own axes, however it is turned.
    const Vec3 gapLocal = rotate(glm::inverse(frame), desired - position_);
    const Vec3 closed(gapLocal.x * dampingFactor(followDamping.x, dt), gapLocal.y * dampingFactor(followDamping.y, dt),
                      gapLocal.z * dampingFactor(followDamping.z, dt));
    out = position_ + rotate(frame, closed);
    return true;
}

void VirtualCamera::updateState(float dt) {
    const bool snap = !hasPrevious_;
    if (snap) {
        // Starting from the placement gives a camera without a follow or aim target a pose to
        // keep.
        position_ = placement().position();
        rotation_ = placement().rotation();
    }
    Vec3 pos;
    // When bodyPosition returns false, the camera holds its last position.
    if (bodyPosition(dt, snap, pos)) position_ = pos;

    // Aim.
    Quat desired = rotation_;
    Vec3 aimPoint;
    // The first aim source that exists wins: the look-at target, the subclass's aim point, the
    // follow target's rotation, then the camera's own. With none, the rotation is held.
    if (SceneObject* look = lookAt()) {
        desired = lookRotation(look->placement().position() - position_);
    } else if (defaultAimPoint(aimPoint)) {
        desired = lookRotation(aimPoint - position_);
    } else if (body == Body::Follow && follow()) {
        desired = follow()->placement().rotation();
    } else if (body == Body::Hard) {
        desired = placement().rotation();
    }
    rotation_ = snap ? desired : slerp(rotation_, desired, dampingFactor(lookAtDamping, dt));
    hasPrevious_ = true;

    // This comes before the shake, so the object's placement gets the unshaken pose.
    if (drivesPlacement()) placement().setPositionAndRotation(position_, rotation_);

    // The state is refilled from the unshaken values at each update, so the shake applied below
    // never accumulates.
    state_.position = position_;
    state_.rotation = rotation_;
    state_.fieldOfView = fieldOfView;
    if (auto* listener = getComponent<ImpulseListener>(); listener && listener->isLive())
        state_ = listener->apply(state_);
}

}  // namespace eng
