#pragma once
// A scene object's pose: local position, rotation and scale relative to its
// parent, the world pose derived from the chain of parents, and conversions of
// points and directions into and out of the local frame. Euler angles are in
// degrees, applied z, then x, then y, and read back in 0..360.
#include <cstdint>

#include "engine/math/Types.h"

namespace eng {

class SceneObject;

class Placement {
public:
    explicit Placement(SceneObject& owner);
    Placement(const Placement&) = delete;
    Placement& operator=(const Placement&) = delete;

    SceneObject& object() const { return *owner_; }
    Placement* parent() const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    Vec3 localEulerAngles() const;
    void setLocalPosition(Vec3 p);
    // Normalises what it is given. Inline: a rigid body's rotation write
    // (six planes per physics step) goes through here.
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        touch();
    }
    void setLocalScale(Vec3 s);
    void setLocalEulerAngles(Vec3 degrees);

    Vec3 position() const { return world().position; }
    Quat rotation() const { return world().rotation; }
    Vec3 lossyScale() const { return world().scale; }
    Vec3 eulerAngles() const;
    void setPosition(Vec3 world);
    void setRotation(Quat world);
    void setEulerAngles(Vec3 degrees);
    void setPositionAndRotation(Vec3 world, Quat rotation);

    Vec3 forward() const;  // +z
    Vec3 right() const;    // +x
    Vec3 up() const;       // +y

    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;
    Vec3 transformDirection(Vec3 local) const;  // rotation only
    Vec3 inverseTransformDirection(Vec3 world) const;
    Mat4 localToWorld() const;

    // Rotates by euler angles (degrees) about the object's own axes.
    void rotate(Vec3 eulerDegrees);
    // Rotates about an axis in the object's own frame (selfAxis) or in the world.
    void rotateAround(Vec3 axis, float degrees, bool selfAxis = true);
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }

    // Counts every change of this placement's local pose; systems that mirror
    // the pose elsewhere (physics) compare it to notice outside moves.
    std::uint64_t version() const { return version_; }
    // Changes whenever the world pose may have: a move of this placement or
    // of one above it, or a new parent. It counts derivations of the world
    // pose, which happen only after such a change, so it never repeats.
    std::uint64_t worldStamp() const {
        world();
        return worldSerial_;
    }

private:
    // The objects that change a placement's parent tell it so.
    friend class Scene;
    friend class SceneObject;
    // The object's parent changed: the world pose derived so far is stale.
    void reparented() const {
        ++*edits_;
        if (!worldStale_) markStale();
    }

    // The world pose, derived from the parent's and kept until it goes
    // stale. What keeps it valid: a change of this local pose, or a new
    // parent, marks this placement and every descendant stale, so a stale
    // placement's descendants are always stale too; the marking stops at
    // placements already stale, and a read checks one flag.
    struct World {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        Vec3 scale{1.0f};
    };
    const World& world() const { return worldStale_ ? deriveWorld() : world_; }
    const World& deriveWorld() const;
    void markStale() const;
    void touch() {
        ++version_;
        ++*edits_;
        if (!worldStale_) markStale();
    }

    SceneObject* owner_;
    std::uint64_t* edits_;  // the engine's count of pose edits
    Vec3 localPosition_{0.0f};
    Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 localScale_{1.0f};
    std::uint64_t version_ = 0;
    mutable World world_;
    mutable std::uint64_t worldSerial_ = 0;  // derivations of world_
    mutable bool worldStale_ = true;
};

}  // namespace eng
