/*
 * Keeps a body's state in one of two places, depending on whether it has a record in the physics
 * world. Without one, velocities live in the component's fields and pose writes go to the
 * placement alone; with one, velocities live in the Bullet body and pose writes go through the
 * world. Changes to mass, kinematic state or centre of mass rebuild a registered body. Continuous
 * forces gather in fields for the next step, while impulses change Bullet's velocity directly.
 */
#include "engine/physics/RigidBody.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

using detail::toBt;
using detail::toVec;

namespace {
// Out of line: axes() reads the body's matrix on every flight tick and keeps
// its own path free of this one's register saves.
[[gnu::noinline]] void columnsOf(Quat rotation, Vec3& x, Vec3& y, Vec3& z) {
    const glm::mat3 m = glm::mat3_cast(rotation);
    x = m[0];
    y = m[1];
    z = m[2];
}
}  // namespace

RigidBody::~RigidBody() {
    if (record_ && world_) world_->impl_->removeBody(*this);
}

void RigidBody::onEnable() {
    world_ = engine().system<PhysicsWorld>();
    // Without a world the body stays unregistered, so the setters go on writing to the fields.
    if (!world_) {
        Log::error("PHYSICS: rigid body on '{}' has no physics world to join", object().name());
        return;
    }
    world_->impl_->addBody(*this);
}

void RigidBody::onDisable() {
    if (record_ && world_) world_->impl_->removeBody(*this);
}

void RigidBody::setMass(float mass) {
    // The floor keeps the division by mass for impulses finite: setMass(0) stores 0.000001.
    mass_ = std::max(mass, 1e-6f);
    if (record_) world_->impl_->rebuildBody(*record_);
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    if (!kinematic) velocity_ = angularVelocity_ = Vec3(0.0f);  // starts at rest
    if (record_) {
        // While registered the velocity is held by Bullet, so clearing the fields above is not
        // enough: the motion the body had as kinematic would carry on.
        if (!kinematic) {
            record_->rigid->setLinearVelocity(btVector3(0, 0, 0));
            record_->rigid->setAngularVelocity(btVector3(0, 0, 0));
        }
        world_->impl_->rebuildBody(*record_);
    }
    // Runs for a switch in either direction, so nothing gathered before it acts in the new mode.
    force_ = torque_ = angularAcceleration_ = Vec3(0.0f);
}

void RigidBody::setVelocity(Vec3 velocity) {
    if (kinematic_) return;  // a kinematic body's velocity comes from its motion
    if (record_)
        record_->rigid->setLinearVelocity(toBt(velocity));
    else
        velocity_ = velocity;
}

Vec3 RigidBody::angularVelocity() const {
    return record_ ? toVec(record_->rigid->getAngularVelocity()) : angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 velocity) {
    if (kinematic_) return;
    if (record_)
        record_->rigid->setAngularVelocity(toBt(velocity));
    else
        angularVelocity_ = velocity;
}

Vec3 RigidBody::pointVelocity(Vec3 worldPoint) const {
    // The turn adds angular velocity × arm: at (0, 2, 0) rad/s, a point 3 along x from the centre
    // of mass gains (0, 0, -6).
    return velocity() + glm::cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// The placement is the body's pose whenever game code can ask: every step
// writes the simulated pose back to it before any callback, and every pose
// write goes to both. Read from there, nothing is converted back from the
// centre-of-mass frame.
Vec3 RigidBody::position() const { return placement().position(); }

Quat RigidBody::rotation() const { return placement().rotation(); }

void RigidBody::axesOfRotation(Vec3& right, Vec3& up, Vec3& forward) const {
    columnsOf(rotation(), right, up, forward);
}

void RigidBody::setPosition(Vec3 position) {
    if (!record_) {
        placement().setPosition(position);
        return;
    }
    // placeBody takes a whole pose, so the current rotation is passed along unchanged.
    world_->impl_->placeBody(*record_, position, placement().rotation());
}

void RigidBody::setRotation(const Quat& rotation) {
    if (!record_) {
        placement().setRotation(rotation);
        return;
    }
    world_->impl_->turnBody(*record_, rotation);
}

Vec3 RigidBody::centerOfMass() const {
    // An explicit centre wins over the one computed from the colliders; an unregistered body with
    // neither uses its object's origin.
    if (explicitCenter_) return centerOfMass_;
    return record_ ? record_->autoCenter : Vec3(0.0f);
}

void RigidBody::setCenterOfMass(Vec3 local) {
    explicitCenter_ = true;
    centerOfMass_ = local;
    if (record_) world_->impl_->rebuildBody(*record_);
}

void RigidBody::resetCenterOfMass() {
    if (!explicitCenter_) return;
    explicitCenter_ = false;
    if (record_) world_->impl_->rebuildBody(*record_);
}

Vec3 RigidBody::worldCenterOfMass() const {
    if (!record_) return placement().position() + placement().rotation() * centerOfMass();
    // Picks up a placement moved from outside since the last sync; otherwise the origin read
    // below, which in Bullet is the centre of mass, would be out of date.
    if (!kinematic_) world_->impl_->syncBodyIfMoved(*record_);
    return toVec(record_->rigid->getWorldTransform().getOrigin());
}

// The fallback is a unit cube's moment, m(1² + 1²) / 12 = m / 6, so a mass of 3 gives 0.5 per
// axis.
Vec3 RigidBody::inertiaTensor() const { return record_ ? toVec(record_->inertia) : Vec3(mass_ / 6.0f); }

// Needs a registered, non-kinematic body, which the callers check. With a mass of 2, a value of 10
// adds 10 to the force as Force, 20 as Acceleration, and changes the velocity by 5 as Impulse or
// 10 as VelocityChange.
void RigidBody::addLinear(Vec3 force, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: force_ += force; break;
        case ForceMode::Acceleration: force_ += force * mass_; break;
        case ForceMode::Impulse:
            record_->rigid->setLinearVelocity(record_->rigid->getLinearVelocity() + toBt(force / mass_));
            break;
        case ForceMode::VelocityChange:
            record_->rigid->setLinearVelocity(record_->rigid->getLinearVelocity() + toBt(force));
            break;
    }
}

void RigidBody::addAngular(Vec3 torque, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force: torque_ += torque; break;
        // Kept apart from the torque, because turning it into one would take the inertia tensor
        // and not just a factor as with mass.
        case ForceMode::Acceleration: angularAcceleration_ += torque; break;
        case ForceMode::Impulse:
            record_->rigid->setAngularVelocity(record_->rigid->getAngularVelocity() +
                                               detail::WorldImpl::invInertiaTimes(*record_, toBt(torque)));
            break;
        case ForceMode::VelocityChange:
            record_->rigid->setAngularVelocity(record_->rigid->getAngularVelocity() + toBt(torque));
            break;
    }
}

void RigidBody::addForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
    if (!record_ || kinematic_) return;
    addLinear(force, mode);
    // The arm runs from the centre of mass, so a force through it adds no spin; (0, 0, 4) applied
    // 2 along x from it gives a torque of (0, -8, 0).
    addAngular(glm::cross(worldPoint - worldCenterOfMass(), force), mode);
}

void RigidBody::addExplosionForce(float force, Vec3 centre, float radius, ForceMode mode) {
    if (!record_ || kinematic_) return;
    // The bounds read next must belong to the current placement.
    world_->impl_->syncBodyIfMoved(*record_);
    btVector3 low, high;
    record_->rigid->getAabb(low, high);
    // Clamping leaves a centre inside the bounds where it is, which makes the distance 0 and the
    // push full strength.
    const Vec3 nearest = glm::clamp(centre, toVec(low), toVec(high));
    const float distance = glm::length(nearest - centre);
    if (radius > 0.0f && distance >= radius) return;
    Vec3 direction = nearest - centre;
    // With no direction from the bounds, push towards the centre of mass, or straight up if that
    // coincides too; normalising a zero vector would give NaN.
    if (glm::length(direction) < 1e-5f) direction = worldCenterOfMass() - centre;
    if (glm::length(direction) < 1e-5f) direction = Vec3(0.0f, 1.0f, 0.0f);
    // With radius 10 and distance 4 the falloff is 0.6, so a force of 50 pushes with 30.
    const float falloff = radius > 0.0f ? 1.0f - distance / radius : 1.0f;
    addForceAtPosition(glm::normalize(direction) * (force * falloff), nearest, mode);
}

}  // namespace eng
