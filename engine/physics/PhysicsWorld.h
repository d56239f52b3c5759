#pragma once
// The physics system: one Bullet world behind the game's vocabulary. Add it
// to the engine once (engine.addSystem<PhysicsWorld>()); rigid bodies,
// colliders, wheels and character movers register with it by themselves
// while they are live, and game code reaches it with
// engine.system<PhysicsWorld>() for queries.
//
// One physics step per physics tick of the engine (fixed 0.02 s), right
// after the components' physics ticks:
//   1. placements moved from outside move their bodies and colliders
//      (kinematic bodies follow their placement);
//   2. continuous forces, gravity and drag change the velocities, then the
//      wheels' suspension and friction are solved;
//   3. Bullet detects collisions, resolves contacts and moves the bodies;
//      the placements of dynamic bodies follow them;
//   4. callbacks, in this order: exits owed to colliders whose partner was
//      deactivated since the last step, trigger exits, trigger enters, then
//      contact begins and continues; each group sorted by the registration
//      order of the pair (lower first), and within a pair the side that
//      registered first is told first.
//
// Callbacks go to every live component of the collider's object and, for a
// collider that belongs to a rigid body on another object, of the body's
// object too. Trigger volumes report what moves into them: the solid
// colliders of rigid bodies (dynamic or kinematic) and character movers;
// never other triggers, and never static colliders (so a trigger carried by a
// body does not report the ground it overlaps; that keeps a parked plane's
// trigger volume from costing a terrain test every step). Each "actor" enters
// once per crossing: a rigid body with all its colliders counts as one, so a
// compound plane flying through a check point enters it once.
// Components of an object whose destruction is pending get no callbacks, and
// a callback never names a collider that has left the world.
//
// Deactivating one side of an overlap ends it: the deactivated side hears
// nothing more, the other side gets its exit at the next physics step (if the
// departed collider still exists then). Destroying one side ends it with no
// exit at all, since there is no collider left to name.
//
// Queries (ray cast, sphere check and overlap) see the world as it stands,
// including moves made since the last step; they allocate nothing once warm.
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"

namespace eng {

class Collider;
class RigidBody;
class WheelCollider;
class CharacterMover;
namespace detail {
class WorldImpl;
}

class PhysicsWorld final : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static constexpr Vec3 kDefaultGravity{0.0f, -9.81f, 0.0f};

    Vec3 gravity() const;
    void setGravity(Vec3 gravity);
    // Whether queries with TriggerQuery::UseGlobal report trigger colliders (true by default).
    bool queriesHitTriggers() const;
    void setQueriesHitTriggers(bool hit);

    // The closest hit along the ray within maxDistance (kUnlimited: no limit)
    // on the layers of `layers`. A ray starting inside a shape does not hit
    // that shape. A zero direction hits nothing.
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit,
                 LayerMask layers = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::UseGlobal) const;
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance = kUnlimited,
                 LayerMask layers = kDefaultRaycastLayers, TriggerQuery triggers = TriggerQuery::UseGlobal) const;

    // Whether any collider on `layers` overlaps the sphere (touching counts).
    bool checkSphere(Vec3 centre, float radius, LayerMask layers = kDefaultRaycastLayers,
                     TriggerQuery triggers = TriggerQuery::UseGlobal) const;
    // Writes the overlapping colliders into `results` (in registration order,
    // as many as fit) and returns how many there are in all.
    std::size_t overlapSphere(Vec3 centre, float radius, std::span<Collider*> results,
                              LayerMask layers = kDefaultRaycastLayers,
                              TriggerQuery triggers = TriggerQuery::UseGlobal) const;
    // The same into a vector (cleared first; reuses its capacity).
    std::size_t overlapSphere(Vec3 centre, float radius, std::vector<Collider*>& results,
                              LayerMask layers = kDefaultRaycastLayers,
                              TriggerQuery triggers = TriggerQuery::UseGlobal) const;

    // What is registered now.
    std::size_t bodyCount() const;
    std::size_t colliderCount() const;
    std::size_t wheelCount() const;

    void physicsStep(float dt) override;

private:
    friend class Collider;
    friend class RigidBody;
    friend class WheelCollider;
    friend class CharacterMover;

    std::unique_ptr<detail::WorldImpl> impl_;
};

}  // namespace eng
