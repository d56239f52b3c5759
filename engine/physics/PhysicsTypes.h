#pragma once
// The physics layer's small shared vocabulary: layer masks (layer 2 is the
// ignore-ray-cast layer, which the default query mask leaves out), the force
// modes of rigid bodies, the trigger setting of queries, and the result of a
// ray cast. Plain values; no Bullet types appear here.
#include <cstdint>
#include <limits>

#include "engine/math/Types.h"

namespace eng {

class Collider;
class RigidBody;

// One bit per scene-object layer (0..31).
using LayerMask = std::uint32_t;

constexpr int kDefaultLayer = 0;
constexpr int kIgnoreRaycastLayer = 2;

constexpr LayerMask layerBit(int layer) { return layer >= 0 && layer < 32 ? LayerMask{1} << layer : LayerMask{0}; }

constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
constexpr LayerMask kIgnoreRaycastMask = layerBit(kIgnoreRaycastLayer);
// What queries use unless told otherwise: every layer but the ignore-ray-cast one.
constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~kIgnoreRaycastMask;

// A ray of this length (or any non-finite or negative one) is unlimited.
constexpr float kUnlimited = std::numeric_limits<float>::infinity();

// How addForce / addTorque act.
//   Force          continuous: applied over the next physics step, through mass (inertia)
//   Acceleration   continuous, ignoring mass (inertia)
//   Impulse        at once, through mass (inertia)
//   VelocityChange at once, ignoring mass (inertia)
enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

// Whether a query reports trigger colliders: as the world's global setting
// says (PhysicsWorld::queriesHitTriggers, on by default), never, or always.
enum class TriggerQuery { UseGlobal, Ignore, Collide };

// The closest hit of a ray cast. The pointers stay valid until the end of
// the current engine step (destruction is deferred); keep a Handle to hold on
// longer.
struct RayHit {
    Vec3 point{0.0f};
    Vec3 normal{0.0f};  // surface normal, facing the ray's origin
    float distance = 0.0f;
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;  // the body the collider belongs to, or null for a static one
};

}  // namespace eng
