#pragma once
// Inside the physics layer only (game code never includes this): the records
// the world keeps for each registered rigid body and collider, the one typed
// crossing from a Bullet collision object back to them, the conversions
// between the engine's math types and Bullet's, and the world's internals.
//
// Ownership: the world owns every record and every Bullet object; a
// component holds a pointer to its record only while registered (the world
// clears it when the record goes). Bullet's user pointer on each collision
// object points at the CollisionOwner inside its record; ownerOf() is the only
// way back.
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Types.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/RestingContactDispatcher.h"
#include "engine/physics/TerrainCompoundAlgorithm.h"

namespace eng {
class Collider;
class RigidBody;
class WheelCollider;
class CharacterMover;
class SceneObject;
class Placement;
}  // namespace eng

namespace eng::detail {

// ---- conversions ----

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 toVec(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat toQuat(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform toBt(Vec3 position, Quat rotation) { return btTransform(toBt(rotation), toBt(position)); }

// True when the object is inactive in its hierarchy or it (or a parent) is
// about to be destroyed: its components are on their way out of the world.
bool goingAway(const SceneObject& object);

// ---- shapes ----

// What a collider builds: the Bullet shape plus the data it reads. The data
// members come first so that the shape goes first at destruction.
struct ShapeParts {
    std::vector<float> floats;
    std::vector<int> ints;
    std::unique_ptr<btStridingMeshInterface> mesh;
    std::unique_ptr<btCollisionShape> shape;
    Vec3 offset{0.0f};    // shape origin from the collider's centre, in the object's rotated frame, world units
    float volume = 0.0f;  // for spreading a body's mass (0 for static-only shapes)
};

// An upright (axis 1) or x / z capsule of full length `height`; a sphere
// when the caps leave no cylinder. False for a radius of about 0.
bool buildCapsule(ShapeParts& out, float radius, float height, int axis);

// ---- records ----

struct ColliderRecord;
struct BodyRecord;

// What every Bullet collision object's user pointer holds: either a collider
// standing alone (static, trigger, mover) or a rigid body's compound.
struct CollisionOwner {
    ColliderRecord* collider = nullptr;
    BodyRecord* body = nullptr;
};

const CollisionOwner* ownerOf(const btCollisionObject* object);
const CollisionOwner* ownerOf(const btBroadphaseProxy* proxy);
// The collider behind a collision object and the child index Bullet reports
// for it (compound children; ignored for single shapes). Null if unknown.
ColliderRecord* colliderAt(const btCollisionObject* object, int childIndex);

enum class Role : std::uint8_t {
    Parked,         // registered, waiting to be torn down or re-attached
    StaticSolid,    // own collision object, no body
    StaticTrigger,  // own collision object, no contact response
    BodySolid,      // a child of its body's compound
    BodyTrigger,    // own collision object following its body
    Mover,          // own kinematic collision object (character mover)
};

struct ColliderRecord {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;  // registration order; the stable key of events
    Role role = Role::Parked;
    bool trigger = false;
    ShapeParts parts;
    Vec3 scale{1.0f};
    std::unique_ptr<btCollisionObject> object;  // standalone roles
    CollisionOwner owner;
    BodyRecord* body = nullptr;  // BodySolid, BodyTrigger
    int childIndex = -1;         // BodySolid
    std::uint64_t stamp = 0;     // standalone: whole chain; BodySolid: up to the body's object

    bool standalone() const { return object != nullptr; }
    // The actor this collider counts for in trigger and contact pairs.
    std::uint64_t actorKey() const;
};

// The view's fields (stamp, axesAligned, the pointers into the body) are the
// record's own; RigidBody reads them inline.
struct BodyRecord : BodyView {
    RigidBody* body = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> empty;  // the shape while there are no solid colliders
    std::unique_ptr<btRigidBody> rigid;
    CollisionOwner owner;
    std::vector<ColliderRecord*> solids;    // compound children, in serial order
    std::vector<ColliderRecord*> triggers;  // triggers following this body
    btTransform bodyFromObject = btTransform::getIdentity();  // centre of mass and principal axes
    Vec3 autoCenter{0.0f};     // centre of mass computed from the colliders
    btVector3 inertia{1, 1, 1};  // principal moments
    // The compound's bound in the body frame, margin included: a pose write
    // turns it into a world bound without Bullet's virtual calls per child.
    btVector3 boundLow{0, 0, 0};
    btVector3 boundHigh{0, 0, 0};
    bool inWorld = false;
    bool dirty = false;  // out of the Bullet world until rebuilt (its compound lost a child)
    // Something below the body's object has a pose of its own in Bullet (a
    // body, a static or mover collider): a move of the body moves it too.
    bool carries = false;
    btVector3 preStepVelocity{0, 0, 0};
    btVector3 preStepOrigin{0, 0, 0};

    bool kinematic() const { return body->isKinematic(); }
    SceneObject& object() const { return body->object(); }
};

// ---- events ----

struct TriggerPair {
    std::uint64_t low = 0, high = 0;  // the two keys, ordered
    std::uint64_t triggerSerial = 0;
    std::uint64_t actorKey = 0;
    ColliderRecord* trigger = nullptr;
    ColliderRecord* rep = nullptr;  // the collider named to the trigger's side
    bool toldTrigger = false;       // the trigger's side has had its enter
    bool toldActor = false;         // the actor's side has had its enter
};

struct PointData {
    btVector3 point, normal;  // normal from side B toward side A
    float separation = 0.0f;
    float impulse = 0.0f;
    Collider* a = nullptr;
    Collider* b = nullptr;
};

struct ContactAccum {
    std::uint64_t keyA = 0, keyB = 0;  // actor keys, keyA < keyB
    Collider* colliderA = nullptr;
    Collider* colliderB = nullptr;
    std::uint64_t serialA = 0, serialB = 0;
    RigidBody* bodyA = nullptr;
    RigidBody* bodyB = nullptr;
    btVector3 impulseOnA{0, 0, 0};
    btVector3 relativeVelocity{0, 0, 0};  // B minus A
    std::array<PointData, 4> points{};
    int pointCount = 0;
    float strongest = -1.0f;  // impulse of the point that named colliderA / colliderB
};

enum class EventKind : std::uint8_t { Exit, Enter, ContactBegin, ContactStay };

struct PhysicsEvent {
    EventKind kind = EventKind::Enter;
    Collider* first = nullptr;  // the side told first
    std::uint64_t firstSerial = 0;
    Collider* second = nullptr;
    std::uint64_t secondSerial = 0;
    std::uint64_t low = 0, high = 0;  // trigger pair key
    int contact = -1;                 // index into the contacts of the step
    bool tellFirst = true, tellSecond = true;
};

struct PendingExit {
    Handle<Collider> remaining;
    std::uint64_t remainingSerial = 0;
    Handle<Collider> departed;
};

// ---- the world ----

// Decides which pairs of collision objects Bullet looks at.
struct PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;
};

// A filter for ray casts and sweeps, resolved per collider.
struct QueryFilter {
    LayerMask layers = kAllLayers;
    bool triggers = false;
    const BodyRecord* ignoreBody = nullptr;
    const ColliderRecord* ignoreCollider = nullptr;
    bool accepts(const ColliderRecord& record) const;
};

struct SweepHit {
    float fraction = 1.0f;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    ColliderRecord* collider = nullptr;
};

class WorldImpl {
public:
    WorldImpl();
    ~WorldImpl();
    WorldImpl(const WorldImpl&) = delete;
    WorldImpl& operator=(const WorldImpl&) = delete;

    // registration (called by the components)
    void addCollider(Collider& collider);
    void removeCollider(Collider& collider);
    void rebuildCollider(Collider& collider);  // shape, centre or trigger flag changed
    void addBody(RigidBody& body);
    void removeBody(RigidBody& body);
    void rebuildBody(BodyRecord& record);  // mass, kinematic switch, centre of mass
    void addWheel(WheelCollider& wheel);
    void removeWheel(WheelCollider& wheel);

    // body state
    void syncBodyIfMoved(BodyRecord& record);  // outside placement moves
    void placeBody(BodyRecord& record, Vec3 position, Quat rotation);
    void turnBody(BodyRecord& record, const Quat& rotation);  // the position stays; inline, below
    static btVector3 invInertiaTimes(const BodyRecord& record, const btVector3& torque);

    // queries
    bool raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit* hit, const QueryFilter& filter);
    // Bullet's ray test: every object whose broadphase volume the ray crosses
    // goes to the callback.
    void rayTest(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& callback) const;
    // False when nothing the filter accepts can be inside the box: every ray
    // within it would miss (a terrain counts only where its heights reach the box).
    bool mayMeet(const btVector3& low, const btVector3& high, const QueryFilter& filter) const;
    // The same for the static geometry that stops a body (fixed, not a trigger).
    bool mayMeetStatic(const btVector3& low, const btVector3& high) const;
    std::size_t overlapSphere(Vec3 centre, float radius, const QueryFilter& filter, Collider** out,
                              std::size_t capacity);
    // Sweeps a convex shape from `from` to `to` (both orientations `rotation`).
    SweepHit sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                   const QueryFilter& filter);
    // Reports the closest points between `shape` placed at `at` and every
    // accepted collider near it: the normal points toward `shape`, a negative
    // depth is a penetration.
    struct PenetrationSink {
        virtual void report(ColliderRecord& record, const btVector3& normal, btScalar depth) = 0;

    protected:
        ~PenetrationSink() = default;
    };
    void forEachPenetration(btCollisionShape& shape, const btTransform& at, const QueryFilter& filter,
                            PenetrationSink& sink);
    const std::vector<ColliderRecord*>& lastOverlap() const { return overlapScratch_; }
    bool resolveTriggers(TriggerQuery query) const {
        return query == TriggerQuery::Collide || (query == TriggerQuery::UseGlobal && queriesHitTriggers);
    }

    // Brings Bullet in line with placements moved since the last step, so a
    // query sees the world as it stands.
    void refresh() { syncIn(); }

    // character movers
    std::uint32_t moveMover(CharacterMover& mover, Vec3 displacement);

    void step(float dt);

    Vec3 gravity{0.0f, -9.81f, 0.0f};
    bool queriesHitTriggers = true;

    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t colliderCount() const { return colliders_.size(); }
    std::size_t wheelCount() const { return wheels_.size(); }

private:
    // attachment
    BodyRecord* bodyFor(const Collider& collider) const;
    void attach(ColliderRecord& record, bool rebuild = true);
    void detach(ColliderRecord& record, bool rebuild = true);
    bool buildShape(ColliderRecord& record);
    void addStandalone(ColliderRecord& record);
    btTransform colliderWorldTransform(const ColliderRecord& record) const;
    btTransform colliderInBody(const ColliderRecord& record, const SceneObject& bodyObject) const;
    void computeMassProperties(BodyRecord& record, const std::vector<btTransform>& childFrames);
    void writeBack(BodyRecord& record);
    // Puts the Bullet body at the pose the placement was just given.
    void mirrorPose(BodyRecord& record, const Vec3& position, const Quat& rotation);  // inline, below
    // A standalone collision object put where its collider's placement now is.
    void placeStandalone(ColliderRecord& record, std::uint64_t stamp);
    void placeTriggers(BodyRecord& record);

    // Whether Bullet holds every pose as the last full pass of syncIn left
    // it: no placement written, no component come or gone, nothing changed
    // here since. A query then skips the pass.
    bool inSync() const {
        return engine_ && !mustSync_ && engine_->poseEdits() == syncedEdits_ &&
               engine_->liveGeneration() == syncedLive_;
    }
    // After this world wrote a body's pose itself (the body is mirrored
    // already): what follows the body is moved too, and the world stays in
    // sync. Not for a body that carries others (their poses wait for a pass).
    void keepInSync(BodyRecord& record);  // inline, below
    void noteEngine(const SceneObject& object) {
        if (!engine_) engine_ = &object.engine();
    }
    void findCarriers();
    bool nothingToSync() const;  // what a full pass would find; checked in debug builds
    BodyRecord* recordOf(const RigidBody& body) const;

    // step phases
    void syncIn();
    void integrate(float dt);
    void solveWheels(float dt);
    void syncOut();
    void sweepFastBodies();
    void collectPairs();
    void deliver();

    // event bookkeeping on removal
    void forgetCollider(ColliderRecord& record);
    void forgetBody(BodyRecord& record);
    void deliverTo(Collider& side, std::uint64_t serial, Collider& other, EventKind kind, const ContactAccum* contact,
                   bool sideIsA);
    TriggerPair* findPair(std::uint64_t low, std::uint64_t high);
    static bool isRegistered(const Collider& collider, std::uint64_t serial);

    // Bullet, in order of construction (destroyed in reverse)
    TerrainCompoundAlgorithm::CreateFunc bodyOnTerrain_{false};
    TerrainCompoundAlgorithm::CreateFunc terrainUnderBody_{true};
    std::unique_ptr<btDefaultCollisionConfiguration> configuration_;
    std::unique_ptr<RestingContactDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    PairFilter filter_;

    std::vector<std::unique_ptr<ColliderRecord>> colliders_;  // in serial order
    std::vector<std::unique_ptr<BodyRecord>> bodies_;         // in serial order
    std::vector<WheelCollider*> wheels_;                       // in registration order
    std::uint64_t nextSerial_ = 1;
    std::uint64_t bodiesEpoch_ = 1;  // changes whenever a body joins or leaves

    // What the last full pass of syncIn saw (see inSync).
    const Engine* engine_ = nullptr;  // the objects' engine, from the first one registered
    std::uint64_t syncedEdits_ = 0;
    std::uint64_t syncedLive_ = 0;
    bool mustSync_ = true;  // a change here, or a record still waiting to attach
    std::vector<std::pair<const SceneObject*, BodyRecord*>> carrierScratch_;

    // events
    std::vector<TriggerPair> triggerPairs_;   // overlapping after the last step, sorted by key
    std::vector<TriggerPair> triggerScratch_;
    std::vector<TriggerPair> triggerMerged_;
    std::vector<ContactAccum> contacts_;       // this step's touching actor pairs, sorted
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touching_;  // last step's, sorted
    std::vector<std::pair<std::uint64_t, std::uint64_t>> touchingScratch_;
    std::vector<PhysicsEvent> events_;
    std::vector<PendingExit> pendingExits_;
    std::vector<PendingExit> pendingScratch_;
    std::vector<Handle<Component>> deliverScratch_;
    std::vector<WheelCollider*> wheelScratch_;
    std::vector<BodyRecord*> wheelBodies_;
    std::vector<std::pair<int, BodyRecord*>> writeOrder_;
    std::vector<ColliderRecord*> overlapScratch_;

    // the probe that overlap queries test with (never in the Bullet world)
    std::unique_ptr<btSphereShape> probeShape_;
    std::unique_ptr<btCollisionObject> probe_;
};

// ---- the pose write path, inline: a rigid body's rotation write runs it
// per plane per physics step, and quaternions passed by value across calls
// cost more than the arithmetic ----

inline void WorldImpl::turnBody(BodyRecord& record, const Quat& rotation) {
    const bool wasInSync = inSync();
    // The position stays as it is (no round trip through the parents' frame).
    SceneObject& object = record.object();
    Placement& placement = object.placement();
    if (object.parent()) {
        placement.setRotation(rotation);
        mirrorPose(record, placement.position(), glm::normalize(rotation));
    } else {
        // A root holds what it was given, normalised once: Bullet gets the same.
        placement.setLocalRotation(rotation);
        mirrorPose(record, placement.localPosition(), placement.localRotation());
    }
    if (wasInSync) keepInSync(record);
}

inline void WorldImpl::keepInSync(BodyRecord& record) {
    if (record.carries) return;
    if (!record.triggers.empty()) placeTriggers(record);
    syncedEdits_ = engine_->poseEdits();
}

[[gnu::always_inline]] inline void WorldImpl::mirrorPose(BodyRecord& record, const Vec3& position, const Quat& rotation) {
    record.stamp = poseStamp(record.object());
    btTransform at = toBt(position, rotation);
    // Principal axes along the object's (the usual symmetric airframe): only
    // the centre of mass moves, the same sums without the basis product.
    if (record.axesAligned)
        at.setOrigin(at(record.bodyFromObject.getOrigin()));
    else
        at = at * record.bodyFromObject;
    btRigidBody& rigid = *record.rigid;
    rigid.setWorldTransform(at);
    const bool kinematic = rigid.isKinematicObject();
    if (!kinematic) rigid.setInterpolationWorldTransform(at);
    // The world inertia tensor is brought up to date where it is used (the
    // step's integration, impulses), not on every pose write.
    if (!record.inWorld) return;
    if (kinematic) {
        world_->updateSingleAabb(&rigid);
        return;
    }
    // As Bullet's own update, with one bound: the interpolated pose is this one.
    btVector3 low, high;
    if (record.compound)
        btTransformAabb(record.boundLow, record.boundHigh, 0.0f, at, low, high);
    else
        rigid.getCollisionShape()->getAabb(at, low, high);
    // Queries test exact shapes and only need the bound to hold this one; the
    // step renews every bound, margin included, before it pairs bodies. So a
    // bound that still holds the moved shape stays: the small turns the
    // flight model makes between steps skip the broadphase update.
    const btBroadphaseProxy* proxy = rigid.getBroadphaseHandle();
    if (proxy && low.x() >= proxy->m_aabbMin.x() && low.y() >= proxy->m_aabbMin.y() &&
        low.z() >= proxy->m_aabbMin.z() && high.x() <= proxy->m_aabbMax.x() && high.y() <= proxy->m_aabbMax.y() &&
        high.z() <= proxy->m_aabbMax.z())
        return;
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    low -= threshold;
    high += threshold;
    if ((high - low).length2() < btScalar(1e12))
        broadphase_->setAabb(rigid.getBroadphaseHandle(), low, high, dispatcher_.get());
    else
        world_->updateSingleAabb(&rigid);  // Bullet's own handling of a body out of bounds
}

}  // namespace eng::detail
