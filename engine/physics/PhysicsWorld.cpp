// The physics world: Bullet set-up, registration of bodies and colliders,
// compound and mass properties, the pose mirror between placements and Bullet,
// and the order of one physics step. Queries live in PhysicsQueries.cpp,
// pairs and callbacks in PhysicsEvents.cpp, wheels in PhysicsWheels.cpp.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <LinearMath/btAabbUtil2.h>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

namespace detail {

namespace {
// One friction for every body and standalone collider. By default Bullet multiplies the values of
// the two sides, so two of these meet at 0.36.
constexpr float kFriction = 0.6f;
constexpr float kMaxBoxMargin = 0.04f;

// An object counts as below itself. The walk costs one step per level of the hierarchy.
bool isSelfOrBelow(const SceneObject& object, const SceneObject& ancestor) {
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o == &ancestor) return true;
    return false;
}

// Keeps Bullet's margin inside thin boxes (its default would swell them).
void fitMargin(btCollisionShape& shape) {
    if (shape.getShapeType() != BOX_SHAPE_PROXYTYPE) return;
    auto& box = static_cast<btBoxShape&>(shape);
    // The outer half extents are read before the margin changes; setMargin keeps them and moves
    // only the inner core. A half extent of 0.02 gets a margin of 0.01, while 0.5 would give 0.25
    // and is capped at 0.04.
    const btVector3 half = box.getHalfExtentsWithMargin();
    const btScalar smallest = std::min({half.x(), half.y(), half.z()});
    box.setMargin(std::min<btScalar>(kMaxBoxMargin, smallest * 0.5f));
}
}  // namespace

// A destroy request on an ancestor takes the whole subtree with it, so the walk covers every
// parent. Callers test this before they attach or rebuild, so that no work goes into an object
// about to leave.
bool goingAway(const SceneObject& object) {
    if (!object.activeInHierarchy()) return true;
    for (const SceneObject* o = &object; o; o = o->parent())
        if (o->destroyRequested()) return true;
    return false;
}

// Reads back the pointer that addStandalone and rebuildBody store. The owner sits inside a
// heap-allocated record, so the pointer holds for as long as the record does, even when the vector
// of records grows.
const CollisionOwner* ownerOf(const btCollisionObject* object) {
    return object ? static_cast<const CollisionOwner*>(object->getUserPointer()) : nullptr;
}

const CollisionOwner* ownerOf(const btBroadphaseProxy* proxy) {
    return proxy ? ownerOf(static_cast<const btCollisionObject*>(proxy->m_clientObject)) : nullptr;
}

// A standalone object has one collider, so the child index is ignored for it. For a body, index i
// is solids[i], because rebuildBody adds the compound's children in that order; an index out of
// range, such as -1, gives null.
ColliderRecord* colliderAt(const btCollisionObject* object, int childIndex) {
    const CollisionOwner* owner = ownerOf(object);
    if (!owner) return nullptr;
    if (owner->collider) return owner->collider;
    if (owner->body && childIndex >= 0 && childIndex < static_cast<int>(owner->body->solids.size()))
        return owner->body->solids[static_cast<std::size_t>(childIndex)];
    return nullptr;
}

// All colliders of one body share the body's key. Bodies and colliders draw their serials from the
// same counter, so the two kinds of key never collide.
std::uint64_t ColliderRecord::actorKey() const { return body ? body->serial : serial; }

// ---- which pairs Bullet looks at ----

namespace {
// The facts about one side that decide a pair: moving means it can enter a trigger, dynamic means
// that contacts can push it. Movers and kinematic bodies are moving but not dynamic.
struct PairSide {
    const BodyRecord* body = nullptr;
    bool trigger = false;
    bool moving = false;
    bool dynamic = false;
};

PairSide sideOf(const CollisionOwner& owner) {
    // A body's Bullet object holds its solids only, so it is never a trigger here. Its trigger
    // colliders have objects of their own and come in through the roles below.
    if (owner.body) {
        const bool kinematic = owner.body->rigid && owner.body->rigid->isKinematicObject();
        return {owner.body, false, true, !kinematic};
    }
    const ColliderRecord& c = *owner.collider;
    switch (c.role) {
        case Role::BodyTrigger: return {c.body, true, true, false};
        case Role::Mover: return {nullptr, false, true, false};
        case Role::StaticTrigger: return {nullptr, true, false, false};
        default: return {nullptr, false, false, false};
    }
}
}  // namespace

// The trigger rules come before the dynamic one: a mover inside a static trigger passes because it
// moves, though neither side is dynamic, while a mover against a wall is refused. The null test on
// a.body matters too, since the mover and the static trigger both have no body and would otherwise
// count as the same one.
bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    const CollisionOwner* o0 = ownerOf(proxy0);
    const CollisionOwner* o1 = ownerOf(proxy1);
    if (!o0 || !o1) return false;
    const PairSide a = sideOf(*o0);
    const PairSide b = sideOf(*o1);
    if (a.body && a.body == b.body) return false;  // a body never meets its own colliders
    if (a.trigger && b.trigger) return false;      // triggers report solids only
    if (a.trigger) return b.moving;                // what enters a trigger is a body's collider or a mover
    if (b.trigger) return a.moving;
    return a.dynamic || b.dynamic;                 // contacts need a dynamic side
}

// ---- set-up and teardown ----

namespace {
// Bullet's default pools hold 4096 contact manifolds and algorithms (4 MiB);
// a level has a few dozen touching pairs. Past the pool Bullet allocates.
btDefaultCollisionConstructionInfo poolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}
}  // namespace

WorldImpl::WorldImpl()
    : configuration_(std::make_unique<btDefaultCollisionConfiguration>(poolSizes())),
      dispatcher_(std::make_unique<RestingContactDispatcher>(configuration_.get())),
      broadphase_(std::make_unique<btDbvtBroadphase>()),
      solver_(std::make_unique<btSequentialImpulseConstraintSolver>()),
      world_(std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                       configuration_.get())) {
    world_->setGravity(btVector3(0, 0, 0));  // gravity is applied by the layer, per body
    // Bullet looks the algorithm up by the ordered pair of shape types, so both orders need an
    // entry.
    dispatcher_->registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE, &bodyOnTerrain_);
    dispatcher_->registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &terrainUnderBody_);
    // With this callback set, Bullet no longer compares filter groups and masks. That is why
    // objects are added with the default group and the all mask: PairFilter alone decides.
    world_->getPairCache()->setOverlapFilterCallback(&filter_);
    world_->setForceUpdateAllAabbs(false);  // sleeping static colliders keep theirs
    probeShape_ = std::make_unique<btSphereShape>(1.0f);
    probe_ = std::make_unique<btCollisionObject>();
    probe_->setCollisionShape(probeShape_.get());
    // Room for a level's worth of pairs and events up front, so that the
    // first check point passed in flight does not have to grow them.
    constexpr std::size_t kRoom = 64;
    triggerPairs_.reserve(kRoom);
    triggerScratch_.reserve(kRoom);
    triggerMerged_.reserve(kRoom);
    contacts_.reserve(kRoom);
    touching_.reserve(kRoom);
    touchingScratch_.reserve(kRoom);
    events_.reserve(kRoom);
    pendingExits_.reserve(kRoom);
    pendingScratch_.reserve(kRoom);
    deliverScratch_.reserve(kRoom);
}

// Everything leaves Bullet's world while that world still exists. The back pointers are cleared
// because components can outlive the world: a wheel destroyed later sees registered_ false and
// does not call into it. Body records go before collider records, as their compounds point at
// shapes the collider records own.
WorldImpl::~WorldImpl() {
    for (auto& b : bodies_) {
        if (b->inWorld) world_->removeRigidBody(b->rigid.get());
        b->body->record_ = nullptr;
        b->body->view_ = nullptr;
    }
    for (auto& c : colliders_) {
        if (c->object) world_->removeCollisionObject(c->object.get());
        c->collider->record_ = nullptr;
    }
    for (WheelCollider* w : wheels_) w->registered_ = false;
    bodies_.clear();
    colliders_.clear();
}

// ---- colliders ----

BodyRecord* WorldImpl::bodyFor(const Collider& collider) const {
    // Only primitives join a body. The walk starts at the collider's own object and takes the
    // nearest registered body, so a body without a record is passed over in favour of one further
    // up.
    if (collider.kind_ != Collider::Kind::Primitive) return nullptr;
    for (const SceneObject* o = &collider.object(); o; o = o->parent())
        if (const RigidBody* body = o->getComponent<RigidBody>(); body && body->record_) return body->record_;
    return nullptr;
}

// Makes a new shape but does not place it; the record must be detached first, since the old shape
// is freed here. On failure the parts are emptied, and attach then leaves the record parked.
bool WorldImpl::buildShape(ColliderRecord& record) {
    mustSync_ = true;
    record.parts = ShapeParts{};
    const bool mover = record.collider->kind_ == Collider::Kind::Mover;
    // The scale is kept so that syncIn can tell a rescaled collider, which needs a new shape, from
    // one that only moved. Movers ignore scale and stay at 1.
    record.scale = mover ? Vec3(1.0f) : record.collider->placement().lossyScale();
    if (!record.collider->buildShape(record.parts, record.scale)) record.parts = ShapeParts{};
    if (record.parts.shape) fitMargin(*record.parts.shape);
    return record.parts.shape != nullptr;
}

// The centre goes through the whole placement, scale included, but parts.offset is only rotated,
// so the shape builder must supply it already scaled. A mover's centre turns with the object while
// its shape stays upright.
btTransform WorldImpl::colliderWorldTransform(const ColliderRecord& record) const {
    const Placement& p = record.collider->placement();
    const Quat rotation = p.rotation();
    if (record.role == Role::Mover)  // always upright
        return toBt(p.position() + rotation * record.collider->center(), Quat(1.0f, 0.0f, 0.0f, 0.0f));
    return toBt(p.transformPoint(record.collider->center()) + rotation * record.parts.offset, rotation);
}

// Expresses the collider's world pose in the frame of the body's object, using only that object's
// position and rotation. Without rotation, a body at (10, 0, 0) and a collider at (10, 2, 0) give
// (0, 2, 0).
btTransform WorldImpl::colliderInBody(const ColliderRecord& record, const SceneObject& bodyObject) const {
    const Placement& b = bodyObject.placement();
    return toBt(b.position(), b.rotation()).inverse() * colliderWorldTransform(record);
}

void WorldImpl::addStandalone(ColliderRecord& record) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(record.parts.shape.get());
    object->setUserPointer(&record.owner);
    // A new collision object starts out flagged as static; moving ones trade that flag for the
    // kinematic one below. The no-contact-response flag lets a trigger report overlaps without
    // pushing anything.
    int flags = object->getCollisionFlags();
    if (record.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    const bool moving = record.role == Role::Mover || record.role == Role::BodyTrigger;
    if (moving) flags = (flags & ~btCollisionObject::CF_STATIC_OBJECT) | btCollisionObject::CF_KINEMATIC_OBJECT;
    object->setCollisionFlags(flags);
    // Static colliders sleep, so Bullet does not recompute their bounds every
    // step; whoever moves one updates its bound then (syncIn). They still
    // meet every awake body; two sleepers never meet, nor need to.
    object->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    object->setFriction(kFriction);
    object->setRestitution(0.0f);
    const btTransform at = colliderWorldTransform(record);
    object->setWorldTransform(at);
    object->setInterpolationWorldTransform(at);
    world_->addCollisionObject(object.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    record.object = std::move(object);
    // The stamp belongs to the pose just used, so the next syncIn leaves the object alone until
    // its placement changes.
    record.stamp = poseStamp(record.collider->object());
}

// Chooses the role of a detached record and puts it into Bullet. It stays parked when it has no
// shape or its object is going away; syncIn tries again later for those that have a shape. Passing
// false for rebuild lets a caller gather several solids and build the compound once.
void WorldImpl::attach(ColliderRecord& record, bool rebuild) {
    mustSync_ = true;
    record.role = Role::Parked;
    record.body = nullptr;
    if (!record.parts.shape || goingAway(record.collider->object())) return;
    const bool mover = record.collider->kind_ == Collider::Kind::Mover;
    if (BodyRecord* body = bodyFor(*record.collider)) {
        record.body = body;
        if (record.trigger) {
            record.role = Role::BodyTrigger;
            body->triggers.push_back(&record);
            addStandalone(record);
        } else {
            record.role = Role::BodySolid;
            // Solids stay sorted by serial, so the child order does not depend on when each one
            // joined: serial 5 joining 3 and 9 goes between them.
            auto at = std::lower_bound(body->solids.begin(), body->solids.end(), &record,
                                       [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
            body->solids.insert(at, &record);
            // This stamp is taken relative to the body, so moving the whole body does not look
            // like a collider moving within it.
            record.stamp = poseStampWithin(record.collider->object(), body->object());
            if (rebuild) rebuildBody(*body);
        }
        return;
    }
    if (record.collider->kind_ == Collider::Kind::StaticOnly && record.collider->object().getComponentInParent<RigidBody>())
        Log::error("PHYSICS: '{}' has a mesh or height-field collider under a rigid body; it stays static",
                   record.collider->object().name());
    record.role = mover ? Role::Mover : record.trigger ? Role::StaticTrigger : Role::StaticSolid;
    addStandalone(record);
}

// Undoes attach and leaves the record parked, with its shape still held. With rebuild false the
// body drops out of the world and turns dirty, and the caller or the next syncIn has to rebuild
// it.
void WorldImpl::detach(ColliderRecord& record, bool rebuild) {
    mustSync_ = true;
    BodyRecord* body = record.body;
    if (record.object) {
        world_->removeCollisionObject(record.object.get());
        record.object.reset();
    }
    if (body && record.role == Role::BodySolid) {
        // Erasing shifts the later solids down, so the old compound's child numbers no longer
        // match the list. Both branches below end that, by building a new compound or by dropping
        // the old one.
        body->solids.erase(std::find(body->solids.begin(), body->solids.end(), &record));
        record.childIndex = -1;
        if (rebuild && !goingAway(body->object())) {
            rebuildBody(*body);
        } else {
            // The compound still refers to this shape: take the body out until
            // it is rebuilt (at the next step, if it is not leaving anyway).
            if (body->inWorld) world_->removeRigidBody(body->rigid.get());
            body->inWorld = false;
            // The rigid body must point at the empty shape before the compound is freed on the
            // next line.
            body->rigid->setCollisionShape(body->empty.get());
            body->compound.reset();
            body->dirty = true;
        }
    } else if (body && record.role == Role::BodyTrigger) {
        body->triggers.erase(std::find(body->triggers.begin(), body->triggers.end(), &record));
    }
    record.role = Role::Parked;
    record.body = nullptr;
}

// A second call for a registered collider does nothing. The record is linked to its component
// before the shape is built and attached, and a mover is never treated as a trigger.
void WorldImpl::addCollider(Collider& collider) {
    if (collider.record_) return;
    auto owned = std::make_unique<ColliderRecord>();
    ColliderRecord& record = *owned;
    record.collider = &collider;
    record.serial = nextSerial_++;
    noteEngine(collider.object());
    record.trigger = collider.isTrigger() && collider.kind_ != Collider::Kind::Mover;
    record.owner.collider = &record;
    collider.record_ = &record;
    colliders_.push_back(std::move(owned));
    buildShape(record);
    attach(record);
}

void WorldImpl::removeCollider(Collider& collider) {
    ColliderRecord* record = collider.record_;
    if (!record) return;
    // The pair bookkeeping is told first, while the record still has its role and body. The record
    // is destroyed last, once detach has made sure that no compound refers to its shape.
    forgetCollider(*record);
    detach(*record);
    collider.record_ = nullptr;
    colliders_.erase(std::find_if(colliders_.begin(), colliders_.end(),
                                  [record](const auto& c) { return c.get() == record; }));
}

void WorldImpl::rebuildCollider(Collider& collider) {
    ColliderRecord* record = collider.record_;
    if (!record) return;
    const bool trigger = collider.isTrigger() && collider.kind_ != Collider::Kind::Mover;
    if (trigger != record->trigger) {
        // A collider that turns into a trigger (or back) leaves its overlaps
        // and contacts behind and joins again as a new one.
        removeCollider(collider);
        addCollider(collider);
        return;
    }
    // detach leaves the former body dirty and out of the world. Normally attach rejoins it and
    // rebuilds it; if the new shape failed or the collider went elsewhere, the former body is
    // still dirty and is rebuilt at the end without it.
    BodyRecord* former = record->role == Role::BodySolid ? record->body : nullptr;
    detach(*record, false);
    buildShape(*record);
    attach(*record);
    if (former && former->dirty && !goingAway(former->object())) rebuildBody(*former);
}

// ---- bodies ----

BodyRecord* WorldImpl::recordOf(const RigidBody& body) const { return body.record_; }

// Registers the body, takes over the colliders that are now nearest to it, and then builds it
// once. A body without colliders is built as well, with the empty shape.
void WorldImpl::addBody(RigidBody& body) {
    if (body.record_) return;
    auto owned = std::make_unique<BodyRecord>();
    BodyRecord& record = *owned;
    record.body = &body;
    record.serial = nextSerial_++;
    noteEngine(body.object());
    record.owner.body = &record;
    record.empty = std::make_unique<btEmptyShape>();
    body.record_ = &record;
    body.view_ = &record;
    bodies_.push_back(std::move(owned));
    // Wheels remember the epoch in which they looked up their body, so a change here makes each of
    // them search again on the next step.
    ++bodiesEpoch_;
    carrierScratch_.reserve(bodies_.size());  // a query's pass allocates nothing
    // Colliders below this object that now belong to it leave their former owner.
    for (auto& c : colliders_) {
        ColliderRecord& rec = *c;
        if (rec.body == &record || !isSelfOrBelow(rec.collider->object(), body.object())) continue;
        // A closer body keeps its colliders: when a body is added to a grandparent, a collider
        // under the parent's body still resolves to the parent.
        if (bodyFor(*rec.collider) != &record) continue;
        detach(rec);
        attach(rec, false);
    }
    rebuildBody(record);
}

// The record is destroyed here, but its colliders live on. They are all released by hand rather
// than through detach, which could rebuild the dying body once per solid.
void WorldImpl::removeBody(RigidBody& body) {
    BodyRecord* record = body.record_;
    if (!record) return;
    mustSync_ = true;
    forgetBody(*record);
    // The velocity goes back to the component, where the first rebuildBody of a new record picks
    // it up, so a dynamic body that is registered again carries on at the same speed.
    if (!body.kinematic_) {
        body.velocity_ = toVec(record->rigid->getLinearVelocity());
        body.angularVelocity_ = toVec(record->rigid->getAngularVelocity());
    }
    if (record->inWorld) world_->removeRigidBody(record->rigid.get());
    record->inWorld = false;
    // The lists are copied because the record is gone by the time the colliders are attached
    // again. Sorting by serial makes them rejoin in the order they were registered.
    std::vector<ColliderRecord*> members = record->solids;
    members.insert(members.end(), record->triggers.begin(), record->triggers.end());
    std::sort(members.begin(), members.end(), [](auto* a, auto* b) { return a->serial < b->serial; });
    for (ColliderRecord* rec : members) {
        if (rec->object) {
            world_->removeCollisionObject(rec->object.get());
            rec->object.reset();
        }
        rec->role = Role::Parked;
        rec->body = nullptr;
        rec->childIndex = -1;
    }
    // This has to be cleared before the colliders are attached again, or bodyFor would hand them
    // back to this body.
    body.record_ = nullptr;
    body.view_ = nullptr;
    ++bodiesEpoch_;
    bodies_.erase(std::find_if(bodies_.begin(), bodies_.end(), [record](const auto& b) { return b.get() == record; }));
    // Colliders that stay go to the next body up, or become static.
    for (ColliderRecord* rec : members)
        if (!goingAway(rec->collider->object())) attach(*rec);
}

// Finds the centre of mass, the principal moments of inertia and the frame they belong to, from
// the solids posed by frames, which runs parallel to record.solids. The mass must be above zero
// when there are solids, since the centre divides by it.
void WorldImpl::computeMassProperties(BodyRecord& record, const std::vector<btTransform>& frames) {
    const RigidBody& body = *record.body;
    const float mass = body.mass_;
    const std::size_t n = record.solids.size();
    float totalVolume = 0.0f;
    for (const ColliderRecord* s : record.solids) totalVolume += s->parts.volume;
    // Mass is split by volume: 10 over volumes 3 and 1 gives 7.5 and 2.5. If the volumes add up to
    // zero, each solid gets an equal part, here 5.
    auto share = [&](std::size_t i) {
        return totalVolume > 0.0f ? mass * record.solids[i]->parts.volume / totalVolume
                                  : mass / static_cast<float>(n);
    };

    btVector3 centre(0, 0, 0);
    for (std::size_t i = 0; i < n; ++i) centre += frames[i].getOrigin() * (share(i) / mass);
    // The computed centre is recorded even when an explicit one takes its place on the next line.
    record.autoCenter = toVec(centre);
    const btVector3 com = body.explicitCenter_ ? toBt(body.centerOfMass_) : centre;

    btMatrix3x3 tensor(0, 0, 0, 0, 0, 0, 0, 0, 0);
    if (n == 0) {
        // A cube of side 1 has m(1 + 1) / 12 = m / 6 about each axis, which gives a body without
        // solids a usable inertia.
        const btScalar cube = mass / 6.0f;  // a unit cube
        tensor = btMatrix3x3(cube, 0, 0, 0, cube, 0, 0, 0, cube);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const float m = share(i);
        btVector3 local;
        record.solids[i]->parts.shape->calculateLocalInertia(m, local);
        // Bullet gives the moments along the shape's own axes; R·D·Rᵀ turns them into the object's
        // axes, so that the tensors of differently turned solids can be added.
        const btMatrix3x3& r = frames[i].getBasis();
        const btMatrix3x3 diagonal(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
        tensor = tensor + r * diagonal * r.transpose();
        const btVector3 d = frames[i].getOrigin() - com;  // parallel axes
        // Moves each solid's inertia from its own centre to the common one. A mass of 2 at d = (0,
        // 3, 0) adds 2·9 = 18 about x and z, and nothing about y.
        const btScalar dd = d.dot(d);
        tensor = tensor + btMatrix3x3(m * (dd - d.x() * d.x()), -m * d.x() * d.y(), -m * d.x() * d.z(),
                                      -m * d.y() * d.x(), m * (dd - d.y() * d.y()), -m * d.y() * d.z(),
                                      -m * d.z() * d.x(), -m * d.z() * d.y(), m * (dd - d.z() * d.z()));
    }
    btMatrix3x3 axes = btMatrix3x3::getIdentity();
    // Jacobi rotations leave the principal moments on the diagonal and their directions in axes.
    // Bullet stores inertia as three numbers, so the body's frame has to follow these directions.
    tensor.diagonalize(axes, 1e-6f, 32);
    // A zero moment would make Bullet treat rotation about that axis as locked, and a tiny one
    // would spin wildly. For a mass of 1000 the floor is 0.001.
    const btScalar floor = std::max(1e-9f, mass * 1e-6f);
    record.inertia = btVector3(std::max(tensor[0][0], floor), std::max(tensor[1][1], floor),
                               std::max(tensor[2][2], floor));
    // Go by its use, not its name: it takes points from Bullet's body frame, with its origin at
    // the centre of mass, to the object's frame. Multiplying it onto the object's pose gives
    // Bullet's pose; writeBack applies the inverse.
    record.bodyFromObject = btTransform(axes, com);
    record.axesAligned = axes == btMatrix3x3::getIdentity();
}

// Rebuilds the compound, mass and flags, and puts the body back into the world at its object's
// pose. The btRigidBody itself is made once and then reused, so pointers to it and into it stay
// valid across rebuilds.
void WorldImpl::rebuildBody(BodyRecord& record) {
    RigidBody& body = *record.body;
    SceneObject& object = body.object();
    const bool first = !record.rigid;
    btVector3 velocity = toBt(body.velocity_), spin = toBt(body.angularVelocity_);
    // After the first build Bullet holds the current velocity and the component's copy may be
    // stale.
    if (!first) {
        velocity = record.rigid->getLinearVelocity();
        spin = record.rigid->getAngularVelocity();
    }
    // The body leaves the world before its shape and mass change, so that its old bounds and
    // cached pairs go with it.
    if (record.inWorld) world_->removeRigidBody(record.rigid.get());
    record.inWorld = false;
    record.dirty = false;
    mustSync_ = true;

    std::vector<btTransform> frames;
    frames.reserve(record.solids.size());
    for (ColliderRecord* s : record.solids) {
        frames.push_back(colliderInBody(*s, object));
        s->stamp = poseStampWithin(s->collider->object(), object);
    }
    computeMassProperties(record, frames);

    std::unique_ptr<btCompoundShape> compound;
    if (!record.solids.empty()) {
        // No dynamic tree: ray casts against a compound with one would allocate.
        compound = std::make_unique<btCompoundShape>(false, static_cast<int>(record.solids.size()));
        // The frames are relative to the object, but the compound's children must be relative to
        // the centre of mass and principal axes, hence the inverse.
        const btTransform toBody = record.bodyFromObject.inverse();
        for (std::size_t i = 0; i < record.solids.size(); ++i) {
            compound->addChildShape(toBody * frames[i], record.solids[i]->parts.shape.get());
            record.solids[i]->childIndex = static_cast<int>(i);
        }
        compound->getAabb(btTransform::getIdentity(), record.boundLow, record.boundHigh);
    }
    btCollisionShape* shape = compound ? static_cast<btCollisionShape*>(compound.get()) : record.empty.get();
    if (first) {
        btRigidBody::btRigidBodyConstructionInfo info(body.mass_, nullptr, shape, record.inertia);
        info.m_friction = kFriction;
        info.m_restitution = 0.0f;
        record.rigid = std::make_unique<btRigidBody>(info);
        static_assert(sizeof(btVector3) == 4 * sizeof(float), "the view reads Bullet's rows as four floats each");
        // These point straight into the btRigidBody, so they show its current state without a copy
        // and hold only as long as that same rigid body exists.
        record.velocity = &record.rigid->getLinearVelocity().x();
        record.basis = &record.rigid->getWorldTransform().getBasis()[0].x();
    } else {
        record.rigid->setCollisionShape(shape);
    }
    // The old compound is freed here, after the rigid body has been switched to the new shape.
    record.compound = std::move(compound);

    btRigidBody& rigid = *record.rigid;
    if (body.kinematic_)
        rigid.setMassProps(0.0f, btVector3(0, 0, 0));
    else
        rigid.setMassProps(body.mass_, record.inertia);
    // This must follow setMassProps, which marks a body of zero mass as static. A kinematic body
    // needs the kinematic flag instead, or Bullet would not derive its velocity from its movement.
    int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (body.kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rigid.setCollisionFlags(flags);
    rigid.setUserPointer(&record.owner);
    // Bodies never sleep: their speeds are set from outside Bullet, by integrate and the wheels.
    rigid.forceActivationState(DISABLE_DEACTIVATION);
    rigid.setDamping(0.0f, 0.0f);
    rigid.setSleepingThresholds(0.0f, 0.0f);
    // Keeps addRigidBody from giving the body the world's gravity; integrate adds gravity, only to
    // bodies that want it.
    rigid.setFlags(rigid.getFlags() | BT_DISABLE_WORLD_GRAVITY);

    const Placement& p = object.placement();
    const btTransform at = toBt(p.position(), p.rotation()) * record.bodyFromObject;
    rigid.setWorldTransform(at);
    rigid.setInterpolationWorldTransform(at);
    if (body.kinematic_) velocity = spin = btVector3(0, 0, 0);
    rigid.setLinearVelocity(velocity);
    rigid.setAngularVelocity(spin);
    rigid.setInterpolationLinearVelocity(velocity);
    rigid.setInterpolationAngularVelocity(spin);
    world_->addRigidBody(&rigid, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    rigid.setGravity(btVector3(0, 0, 0));
    rigid.updateInertiaTensor();
    record.inWorld = true;
    record.stamp = poseStamp(object);
}

void WorldImpl::syncBodyIfMoved(BodyRecord& record) {
    const std::uint64_t stamp = poseStamp(record.object());
    // An equal stamp means that nobody has moved the object since the last sync. Bullet's own
    // motion does not show up here, because writeBack renews the stamp.
    if (stamp == record.stamp) return;
    record.stamp = stamp;
    const Placement& p = record.object().placement();
    const btTransform at = toBt(p.position(), p.rotation()) * record.bodyFromObject;
    btRigidBody& rigid = *record.rigid;
    rigid.setWorldTransform(at);  // a kinematic body's velocity is derived from this over the next step
    // Bullet measures a kinematic body's speed from the interpolation pose to the world pose, so
    // the old one has to stay: from 0 to 0.1 in 0.02 s is a speed of 5. For a dynamic body both
    // move, and the jump adds no speed.
    if (!rigid.isKinematicObject()) rigid.setInterpolationWorldTransform(at);
    rigid.updateInertiaTensor();
    if (record.inWorld) world_->updateSingleAabb(&rigid);
}

void WorldImpl::placeBody(BodyRecord& record, Vec3 position, Quat rotation) {
    // Asked before the placement is written, since that write counts as a pose edit. Only a world
    // that was in sync may be marked so again; otherwise other pending edits would be skipped.
    const bool wasInSync = inSync();
    record.object().placement().setPositionAndRotation(position, rotation);
    // The pose is known: put the body there without reading it back from the
    // placement's chain of parents.
    mirrorPose(record, position, rotation);
    if (wasInSync) keepInSync(record);
}

btVector3 WorldImpl::invInertiaTimes(const BodyRecord& record, const btVector3& torque) {
    // The world-space tensor depends on the orientation, so it is refreshed before use.
    record.rigid->updateInertiaTensor();
    return record.rigid->getInvInertiaTensorWorld() * torque;
}

void WorldImpl::writeBack(BodyRecord& record) {
    // Bullet's pose is that of the centre of mass and principal axes; the inverse leads back to
    // the object's own origin and axes.
    const btTransform object = record.rigid->getWorldTransform() * record.bodyFromObject.inverse();
    record.object().placement().setPositionAndRotation(toVec(object.getOrigin()),
                                                       glm::normalize(toQuat(object.getRotation())));
    // Without the new stamp, the next syncIn would take Bullet's own result for an outside move.
    record.stamp = poseStamp(record.object());
}

// ---- wheels ----

void WorldImpl::addWheel(WheelCollider& wheel) {
    if (wheel.registered_) return;
    wheel.registered_ = true;
    wheels_.push_back(&wheel);
}

// Clearing grounded_ makes groundHit answer false for a wheel that no longer takes part. The list
// holds plain pointers, so a wheel has to leave it before it is destroyed.
void WorldImpl::removeWheel(WheelCollider& wheel) {
    if (!wheel.registered_) return;
    wheel.registered_ = false;
    wheel.grounded_ = false;
    wheels_.erase(std::find(wheels_.begin(), wheels_.end(), &wheel));
}

// ---- one step ----

void WorldImpl::placeStandalone(ColliderRecord& record, std::uint64_t stamp) {
    record.object->setWorldTransform(colliderWorldTransform(record));
    // Bullet does not refresh the bounds of sleeping objects, so without this call a moved static
    // collider would still be found at its old place.
    world_->updateSingleAabb(record.object.get());
    record.stamp = stamp;
}

void WorldImpl::placeTriggers(BodyRecord& record) {
    // What a pass would do for them now, in the same order: nothing else is pending.
    for (ColliderRecord* trigger : record.triggers) placeStandalone(*trigger, poseStamp(trigger->collider->object()));
}

// Marks each body that has another body, a static collider or a mover somewhere beneath its
// object. The sorted list of object pointers lets each step up the hierarchy be a binary search.
void WorldImpl::findCarriers() {
    carrierScratch_.clear();
    for (auto& b : bodies_) {
        b->carries = false;
        carrierScratch_.emplace_back(&b->object(), b.get());
    }
    std::sort(carrierScratch_.begin(), carrierScratch_.end());
    const auto markAbove = [this](const SceneObject& object) {
        // Starts at the parent, so that a body does not mark itself as its own carrier.
        for (const SceneObject* o = object.parent(); o; o = o->parent()) {
            auto at = std::lower_bound(carrierScratch_.begin(), carrierScratch_.end(), o,
                                       [](const auto& entry, const SceneObject* key) { return entry.first < key; });
            if (at != carrierScratch_.end() && at->first == o) at->second->carries = true;
        }
    };
    for (auto& b : bodies_) markAbove(b->object());
    for (auto& c : colliders_)
        if (c->role == Role::StaticSolid || c->role == Role::StaticTrigger || c->role == Role::Mover)
            markAbove(c->collider->object());
}

// Repeats the conditions of syncIn without changing anything, to check its shortcut in builds with
// asserts. A new reason to sync added there needs a matching test here.
bool WorldImpl::nothingToSync() const {
    for (const auto& c : colliders_) {
        const ColliderRecord& rec = *c;
        const SceneObject& object = rec.collider->object();
        switch (rec.role) {
            case Role::Parked:
                if (rec.parts.shape && !goingAway(object)) return false;
                break;
            case Role::BodySolid:
                if (!isSelfOrBelow(object, rec.body->object()) ||
                    poseStampWithin(object, rec.body->object()) != rec.stamp)
                    return false;
                break;
            default:
                if (poseStamp(object) != rec.stamp) return false;
        }
    }
    for (const auto& b : bodies_)
        if (b->dirty || poseStamp(b->object()) != b->stamp) return false;
    return true;
}

// Brings Bullet up to date with the placements before a step. Colliders come first, as they may
// mark their body dirty; the bodies are then rebuilt or moved. When the edit counters show no
// change, the pass is skipped.
void WorldImpl::syncIn() {
    if (inSync()) {
        assert(nothingToSync());
        return;
    }
    // Read before the pass: a write during it (there is none) would bring the next one.
    const std::uint64_t edits = engine_ ? engine_->poseEdits() : 0;
    const std::uint64_t live = engine_ ? engine_->liveGeneration() : 0;
    const bool treeChanged = mustSync_ || live != syncedLive_;
    bool waiting = false;  // a record or body that still waits for its object to settle
    for (std::size_t i = 0; i < colliders_.size(); ++i) {
        ColliderRecord& rec = *colliders_[i];
        const SceneObject& object = rec.collider->object();
        switch (rec.role) {
            case Role::Parked:
                if (rec.parts.shape && !goingAway(object)) attach(rec);
                // A record without a shape has nothing to wait for, so it does not force another
                // pass.
                waiting = waiting || (rec.role == Role::Parked && rec.parts.shape);
                break;
            case Role::BodySolid: {
                const SceneObject& bodyObject = rec.body->object();
                // Three cases: the collider left its body and finds a new home, it changed scale
                // and needs a new shape, or it merely moved within the body.
                if (!isSelfOrBelow(object, bodyObject)) {
                    detach(rec);
                    attach(rec);
                } else if (poseStampWithin(object, bodyObject) != rec.stamp) {
                    if (rec.collider->placement().lossyScale() != rec.scale) {
                        detach(rec, false);
                        buildShape(rec);
                        attach(rec);
                    } else {
                        // Only marked here, so several colliders moved at once cost a single
                        // rebuild in the loop over the bodies.
                        rec.body->dirty = true;  // moved within the body
                    }
                }
                break;
            }
            default: {
                const std::uint64_t stamp = poseStamp(object);
                if (stamp == rec.stamp) break;
                // A body's trigger needs a new home once it is no longer below that body, a static
                // collider once a body above would take it. Movers never change home.
                const bool rehome = rec.role == Role::BodyTrigger ? !isSelfOrBelow(object, rec.body->object())
                                                                  : rec.role != Role::Mover && bodyFor(*rec.collider);
                const bool rescaled = rec.role != Role::Mover && rec.collider->placement().lossyScale() != rec.scale;
                if (rehome || rescaled) {
                    detach(rec);
                    buildShape(rec);
                    attach(rec);
                    break;
                }
                placeStandalone(rec, stamp);
            }
        }
    }
    for (auto& b : bodies_) {
        if (b->dirty) {
            if (!goingAway(b->object())) rebuildBody(*b);
            // A body is still dirty here only if it is going away; the next pass then looks at it
            // again.
            waiting = waiting || b->dirty;
            continue;
        }
        syncBodyIfMoved(*b);
    }
    if (treeChanged) findCarriers();
    syncedEdits_ = edits;
    syncedLive_ = live;
    // With something still waiting the next call does a full pass, even if no pose was edited in
    // between.
    mustSync_ = waiting;
}

// Turns the gathered forces and gravity into velocity; Bullet moves the bodies later in the step.
// The accumulators are also cleared for kinematic bodies, so nothing builds up to act once they
// turn dynamic.
void WorldImpl::integrate(float dt) {
    const btVector3 g = toBt(gravity);
    for (auto& b : bodies_) {
        RigidBody& body = *b->body;
        btRigidBody& rigid = *b->rigid;
        if (b->inWorld && !body.kinematic_) {
            // A force of 100 on a mass of 50 over 0.02 s adds 0.04 to the speed.
            btVector3 v = rigid.getLinearVelocity() + toBt(body.force_ * (dt / body.mass_));
            if (body.useGravity_) v += g * dt;
            btVector3 w = rigid.getAngularVelocity() + invInertiaTimes(*b, toBt(body.torque_)) * dt +
                          toBt(body.angularAcceleration_ * dt);
            // A drag of 0.5 at 0.02 s keeps 0.99 of the speed. The clamp stops the body when drag
            // times dt exceeds 1, where the factor would turn negative and reverse it.
            v *= std::max(0.0f, 1.0f - body.drag_ * dt);
            w *= std::max(0.0f, 1.0f - body.angularDrag_ * dt);
            rigid.setLinearVelocity(v);
            rigid.setAngularVelocity(w);
        }
        // Forces added from here on (in callbacks) belong to the next step.
        body.force_ = body.torque_ = body.angularAcceleration_ = Vec3(0.0f);
    }
}

void WorldImpl::syncOut() {
    // Parents before children: a body below another body's object is written
    // after the one that carries it, so both end where Bullet put them.
    writeOrder_.clear();
    for (auto& b : bodies_) {
        if (!b->inWorld || b->body->kinematic_) continue;
        // Depth is the number of ancestors, so a carrying object always has a smaller one than
        // what it carries.
        int depth = 0;
        for (const SceneObject* o = b->object().parent(); o; o = o->parent()) ++depth;
        writeOrder_.emplace_back(depth, b.get());
    }
    std::sort(writeOrder_.begin(), writeOrder_.end(), [](const auto& a, const auto& b) {
        // The serial settles ties, so the order is the same on every run.
        return a.first != b.first ? a.first < b.first : a.second->serial < b.second->serial;
    });
    for (auto& [depth, b] : writeOrder_) writeBack(*b);
}

namespace {

// Hits only solid static geometry (terrain, walls), never the body itself or triggers.
struct StaticRayCallback : btCollisionWorld::ClosestRayResultCallback {
    StaticRayCallback(const btVector3& from, const btVector3& to) : ClosestRayResultCallback(from, to) {}
    // Replaces Bullet's group and mask test, which would let every object here through.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* other = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        return other && other->isStaticObject() && other->hasContactResponse();
    }
};

}  // namespace

void WorldImpl::sweepFastBodies() {
    // Bullet sweeps only convex shapes and every body here is a compound, so
    // a body that moved more than half its thinnest extent in one step is
    // checked along its path: one that crossed static geometry is put back in
    // front of it. Thinnest, not overall size: a plane's wide wings would
    // otherwise hide a dive that the contact solver resolves sideways, out
    // of the thin fuselage, instead of up. Triggers are not in the compound.
    for (auto& b : bodies_) {
        if (!b->inWorld || !b->compound || b->body->kinematic_) continue;
        btRigidBody& rigid = *b->rigid;
        btVector3 low, high;
        b->compound->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 half = (high - low) * 0.5f;
        const btScalar thinnest = std::min({half.x(), half.y(), half.z()});
        // The path runs between centres of mass, from the position that step saved just before
        // Bullet moved the body.
        const btVector3 from = b->preStepOrigin;
        const btVector3 to = rigid.getWorldTransform().getOrigin();
        const btVector3 moved = to - from;
        // With half extents (5, 0.5, 4) a move of 0.4 is passed over and one of 0.6 is checked.
        // Squared lengths avoid a root.
        if (moved.length2() <= thinnest * thinnest) continue;
        const btScalar radius = half.length();
        btVector3 pathLow = from, pathHigh = from;
        pathLow.setMin(to);
        pathHigh.setMax(to);
        if (!mayMeetStatic(pathLow, pathHigh)) continue;  // nothing fixed along the path
        StaticRayCallback hit(from, to);
        rayTest(from, to, hit);
        if (!hit.hasHit()) continue;
        const btVector3 normal = hit.m_hitNormalWorld.normalized();
        btTransform at = rigid.getWorldTransform();
        // The centre goes a quarter of the bounding radius off the surface: half extents (2, 1, 2)
        // have length 3, so 0.75. The rotation stays as Bullet left it.
        at.setOrigin(hit.m_hitPointWorld + normal * (radius * 0.25f));
        rigid.setWorldTransform(at);
        rigid.setInterpolationWorldTransform(at);
        btVector3 v = rigid.getLinearVelocity();
        // Negative means heading into the surface. A velocity of (10, -20, 0) against the normal
        // (0, 1, 0) gives -20 and leaves (10, 0, 0).
        const btScalar into = v.dot(normal);
        if (into < 0) v -= normal * into;  // keep the slide, drop the plunge
        rigid.setLinearVelocity(v);
        rigid.setInterpolationLinearVelocity(v);
    }
}

// The order matters. Placements are read before forces act, and the wheels run after gravity is in
// the velocities, so the suspension can carry it within the same step. The sweep corrects poses
// before they are written back, and callbacks come last, when the placements are final.
void WorldImpl::step(float dt) {
    // This also protects the divisions by dt in the wheel solver.
    if (dt <= 0.0f) return;
    syncIn();
    integrate(dt);
    solveWheels(dt);
    for (auto& b : bodies_) {
        // Saved after the forces and wheels but before the contacts, so it is the velocity with
        // which a body goes into a collision.
        b->preStepVelocity = b->rigid->getLinearVelocity();
        b->preStepOrigin = b->rigid->getWorldTransform().getOrigin();
    }
    // Zero substeps makes Bullet advance by exactly dt in one step, without saving up or
    // interpolating time.
    world_->stepSimulation(dt, 0, dt);
    sweepFastBodies();
    syncOut();
    collectPairs();
    deliver();
}

}  // namespace detail

// ---- the system's public face ----

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<detail::WorldImpl>()) { impl_->gravity = kDefaultGravity; }
// Defaulted here because the unique_ptr needs the complete WorldImpl type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

Vec3 PhysicsWorld::gravity() const { return impl_->gravity; }
// Takes effect at the next step's integrate; Bullet's own gravity stays at zero.
void PhysicsWorld::setGravity(Vec3 gravity) { impl_->gravity = gravity; }
bool PhysicsWorld::queriesHitTriggers() const { return impl_->queriesHitTriggers; }
void PhysicsWorld::setQueriesHitTriggers(bool hit) { impl_->queriesHitTriggers = hit; }
std::size_t PhysicsWorld::bodyCount() const { return impl_->bodyCount(); }
std::size_t PhysicsWorld::colliderCount() const { return impl_->colliderCount(); }
std::size_t PhysicsWorld::wheelCount() const { return impl_->wheelCount(); }
void PhysicsWorld::physicsStep(float dt) { impl_->step(dt); }

}  // namespace eng
