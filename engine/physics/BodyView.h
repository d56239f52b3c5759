#pragma once
// What a rigid body's inline reads (velocity, axes) need of the world's
// record of it: pointers into Bullet's own numbers, so the flight model's
// reads per tick are plain loads instead of calls returning vectors through
// memory. No Bullet types: the public body header includes this.
#include <cstdint>

#include "engine/core/SceneObject.h"

namespace eng::detail {

struct BodyView {
    const float* velocity = nullptr;  // Bullet's linear velocity: x, y, z
    const float* basis = nullptr;     // Bullet's basis: three rows, four floats apart
    std::uint64_t stamp = 0;          // poseStamp of the object when the pose was mirrored
    bool axesAligned = true;          // the body frame turns nothing (bodyFromObject's basis is the identity)
};

// Changes whenever the object's world pose may have (a move of it or of
// one above it, a new parent), so a mirror of the pose can tell it is
// stale. Inline: every pose read and write of a body checks it.
inline std::uint64_t poseStamp(const SceneObject& object) { return object.placement().worldStamp(); }

// A hash of the local poses and the parent chain from `object` up to (not
// including) `body`: it changes whenever a placement on the way moves or the
// chain is re-parented, and not when the body itself moves.
inline std::uint64_t poseStampWithin(const SceneObject& object, const SceneObject& body) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (const SceneObject* o = &object; o && o != &body; o = o->parent()) {
        h ^= o->placement().version() * 0x9e3779b97f4a7c15ull;
        h *= 0x100000001b3ull;
        h ^= static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(o));
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace eng::detail
