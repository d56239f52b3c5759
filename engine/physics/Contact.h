#pragma once
// What a contact callback (onContactBegin / onContactStay) receives: the two
// colliders, the other side's rigid body, up to four contact points, the total
// impulse the contact applied to this side during the step, and the velocity
// of the other side relative to this one just before the step.
//
// A contact is reported once per step for each touching pair of "actors": a
// rigid body together with all the colliders of its compound, or a collider
// without a body. `collider` and `other` are the colliders of that pair that
// carried the largest share of the impulse (for a body hit on two of its
// colliders at once, one callback names the harder-hit one; the points name
// their own colliders). Every vector is in world space and seen from the
// receiving side: normals point from the other side toward this one, the
// impulse is the one that pushed this side. Pointers stay valid until the end
// of the engine step.
#include <array>
#include <cstddef>

#include "engine/math/Types.h"

namespace eng {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};         // from the other side toward this side
    float separation = 0.0f;   // negative while penetrating
    float impulse = 0.0f;      // normal impulse at this point during the step
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Contact {
    static constexpr std::size_t kMaxPoints = 4;

    Collider* collider = nullptr;  // this side
    Collider* other = nullptr;
    RigidBody* body = nullptr;       // this side's body, or null
    RigidBody* otherBody = nullptr;  // the other side's body, or null for a static collider
    std::array<ContactPoint, kMaxPoints> points{};
    std::size_t pointCount = 0;
    Vec3 impulse{0.0f};           // total (normal and friction) impulse on this side in the step
    Vec3 relativeVelocity{0.0f};  // other side's velocity minus this side's, before the step

    SceneObject& otherObject() const;  // the other collider's scene object
};

}  // namespace eng
