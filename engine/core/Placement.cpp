/*
 * Poses are stored locally and the world pose is derived on demand, then cached. Setters that take
 * world values convert them into the parent's frame and go through the local setters, which count
 * the edit and mark the cached world poses below as stale. The next read climbs to the nearest
 * ancestor that is still valid and derives back down from there.
 */
#include "engine/core/Placement.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"

#include <glm/gtc/matrix_transform.hpp>

namespace eng {

// The owner's engine is set before its placement is made.
Placement::Placement(SceneObject& owner) : owner_(&owner), edits_(&owner.engine().poseEdits_) {}

Placement* Placement::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->placement() : nullptr;
}

Vec3 Placement::localEulerAngles() const { return toEuler(localRotation_); }
void Placement::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    touch();
}
void Placement::setLocalScale(Vec3 s) {
    localScale_ = s;
    touch();
}
void Placement::setLocalEulerAngles(Vec3 degrees) { setLocalRotation(fromEuler(degrees)); }

// Reading the parent's world first refreshes the ancestors before this flag is cleared, so no
// valid placement sits under a stale one. With an unrotated parent at (10, 0, 0) and scale 2,
// local (1, 0, 0) becomes world (12, 0, 0).
const Placement::World& Placement::deriveWorld() const {
    if (const Placement* p = parent()) {
        const World& up = p->world();
        world_.position = up.position + up.rotation * (up.scale * localPosition_);
        world_.rotation = glm::normalize(up.rotation * localRotation_);
        world_.scale = up.scale * localScale_;
    } else {
        world_ = {localPosition_, localRotation_, localScale_};
    }
    worldStale_ = false;
    ++worldSerial_;
    return world_;
}

// Callers check the flag first, so several edits in a row without a read between them walk the
// descendants only once.
void Placement::markStale() const {
    worldStale_ = true;
    for (const auto& child : owner_->children())
        if (const Placement& c = child->placement(); !c.worldStale_) c.markStale();
}

Vec3 Placement::eulerAngles() const { return toEuler(rotation()); }

void Placement::setPosition(Vec3 world) {
    const Placement* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

// Solves parent * local = world for local, which is why the parent's inverse goes on the left.
void Placement::setRotation(Quat world) {
    const Placement* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Placement::setEulerAngles(Vec3 degrees) { setRotation(fromEuler(degrees)); }

void Placement::setPositionAndRotation(Vec3 world, Quat rot) {
    setPosition(world);
    setRotation(rot);
}

Vec3 Placement::forward() const { return rotation() * Vec3(0, 0, 1); }
Vec3 Placement::right() const { return rotation() * Vec3(1, 0, 0); }
Vec3 Placement::up() const { return rotation() * Vec3(0, 1, 0); }

Vec3 Placement::transformPoint(Vec3 local) const {
    const World& w = world();
    return w.position + w.rotation * (w.scale * local);
}

// Undoes transformPoint in reverse order: translation, rotation, then scale. An axis with zero
// scale has no inverse and yields 0 instead of infinity or NaN.
Vec3 Placement::inverseTransformPoint(Vec3 point) const {
    const World& w = world();
    const Vec3 scale = w.scale;
    const Vec3 unrotated = glm::inverse(w.rotation) * (point - w.position);
    auto safeDiv = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
    return {safeDiv(unrotated.x, scale.x), safeDiv(unrotated.y, scale.y), safeDiv(unrotated.z, scale.z)};
}

Vec3 Placement::transformDirection(Vec3 local) const { return rotation() * local; }
Vec3 Placement::inverseTransformDirection(Vec3 world) const { return glm::inverse(rotation()) * world; }

Mat4 Placement::localToWorld() const {
    const World& w = world();
    Mat4 m = glm::translate(Mat4(1.0f), w.position) * glm::mat4_cast(w.rotation);
    return glm::scale(m, w.scale);
}

void Placement::rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * fromEuler(eulerDegrees)); }

// Multiplying on the right turns about the object's own axis; on the left of the world rotation,
// about a world axis. The position is unchanged either way.
void Placement::rotateAround(Vec3 axis, float degrees, bool selfAxis) {
    const Quat turn = angleAxis(degrees, axis);
    if (selfAxis)
        setLocalRotation(localRotation_ * turn);
    else
        setRotation(turn * rotation());
}

}  // namespace eng
