// Queries: ray casts, sphere overlaps, and the convex sweeps and penetration
// tests the character mover uses. Filtering is per collider (layer, trigger
// flag, ignored body), so a compound body can be hit on one child and passed
// through on another. Nothing here allocates once warm: Bullet's ray and sweep
// traversal reuse their stacks, compounds have no inner tree, and overlaps
// test each child shape directly instead of through Bullet's compound
// algorithm (which allocates per call).
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/TerrainShape.h"

namespace eng {

namespace detail {

bool QueryFilter::accepts(const ColliderRecord& record) const {
    if (record.role == Role::Parked || &record == ignoreCollider) return false;
    if (ignoreBody && record.body == ignoreBody) return false;
    if (record.trigger && !triggers) return false;
    return (layers & layerBit(record.collider->object().layer())) != 0;
}

namespace {

// Object-level pre-filter shared by the ray and sweep callbacks.
bool mayHit(const btBroadphaseProxy* proxy, const QueryFilter& filter) {
    const CollisionOwner* owner = ownerOf(proxy);
    if (!owner) return false;
    if (owner->collider) return filter.accepts(*owner->collider);
    return owner->body != filter.ignoreBody;
}

int childIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

struct RayCallback final : btCollisionWorld::RayResultCallback {
    explicit RayCallback(const QueryFilter& f) : filter(f) {
        m_flags = btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;  // exact on convex shapes
    }
    bool needsCollision(btBroadphaseProxy* proxy) const override { return mayHit(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        ColliderRecord* record = colliderAt(r.m_collisionObject, childIndexOf(r.m_localShapeInfo));
        if (!record || !filter.accepts(*record) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = record;
        normal = normalInWorldSpace ? r.m_hitNormalLocal
                                    : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }
    const QueryFilter& filter;
    ColliderRecord* best = nullptr;
    btVector3 normal{0, 0, 0};
};

struct SweepCallback final : btCollisionWorld::ConvexResultCallback {
    SweepCallback(const QueryFilter& f, const btVector3& m) : filter(f), motion(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override { return mayHit(proxy, filter); }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        ColliderRecord* record = colliderAt(r.m_hitCollisionObject, childIndexOf(r.m_localShapeInfo));
        if (!record || !filter.accepts(*record) || r.m_hitFraction > m_closestHitFraction) return m_closestHitFraction;
        const btVector3 n = normalInWorldSpace
                                ? r.m_hitNormalLocal
                                : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        if (n.dot(motion) >= 0.0f) return m_closestHitFraction;  // moving away from it (or along it)
        m_closestHitFraction = r.m_hitFraction;
        hit.fraction = r.m_hitFraction;
        hit.normal = n;
        hit.point = r.m_hitPointLocal;
        hit.collider = record;
        return r.m_hitFraction;
    }
    const QueryFilter& filter;
    btVector3 motion;
    SweepHit hit;
};

// Collects the collision objects whose bounds meet a box.
struct BoundsCallback final : btBroadphaseAabbCallback {
    template <class F>
    explicit BoundsCallback(F& f) : visit(&f), call([](void* v, const btCollisionObject* o) { (*static_cast<F*>(v))(o); }) {}
    bool process(const btBroadphaseProxy* proxy) override {
        call(visit, static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
    void* visit;
    void (*call)(void*, const btCollisionObject*);
};

// Passes the closest points between the probe (first shape) and a
// collider (second shape) on to a sink.
struct PointResult final : btManifoldResult {
    PointResult(const btCollisionObjectWrapper* probe, const btCollisionObjectWrapper* target,
                WorldImpl::PenetrationSink& s, ColliderRecord& r)
        : btManifoldResult(probe, target), probeObject(probe->getCollisionObject()), sink(&s), record(&r) {}
    void addContactPoint(const btVector3& normalOnB, const btVector3& /*point*/, btScalar depth) override {
        // The normal points from the second body toward the first; algorithms
        // that swap the two say so through the wrapper they put first.
        const bool swapped = m_body0Wrap && m_body0Wrap->getCollisionObject() != probeObject;
        sink->report(*record, swapped ? -normalOnB : normalOnB, depth);
    }
    const btCollisionObject* probeObject;
    WorldImpl::PenetrationSink* sink;
    ColliderRecord* record;
};

// A world of a few dozen objects is cheaper to go through in one pass than
// through the broadphase's two trees. The pass tests the same volumes (the
// trees' leaves) the same way, so the same objects come out; only their
// order differs.
constexpr int kFewObjects = 64;

const btDbvtVolume& volumeOf(const btCollisionObject& object) {
    return static_cast<const btDbvtProxy*>(object.getBroadphaseHandle())->leaf->volume;
}

// Calls visit for each object whose broadphase volume meets the box.
template <class Visit>
void forEachInBox(const btCollisionWorld& world, btDbvtBroadphase& broadphase, const btVector3& low,
                  const btVector3& high, Visit& visit) {
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    if (objects.size() > kFewObjects) {
        BoundsCallback bounds(visit);
        broadphase.aabbTest(low, high, bounds);
        return;
    }
    const btDbvtVolume box = btDbvtVolume::FromMM(low, high);
    for (int i = 0; i < objects.size(); ++i)
        if (Intersect(volumeOf(*objects[i]), box)) visit(objects[i]);
}

}  // namespace

void WorldImpl::rayTest(const btVector3& from, const btVector3& to,
                        btCollisionWorld::RayResultCallback& callback) const {
    const btCollisionObjectArray& objects = world_->getCollisionObjectArray();
    if (objects.size() > kFewObjects) {
        world_->rayTest(from, to, callback);
        return;
    }
    // The ray as Bullet's broadphase walk puts it: a unit direction, its
    // inverse (huge where a component is zero) and the length as the bound.
    const btVector3 dir = (to - from).normalized();
    const btVector3 inverse(dir.x() == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir.x(),
                            dir.y() == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir.y(),
                            dir.z() == 0.0f ? btScalar(BT_LARGE_FLOAT) : 1.0f / dir.z());
    const unsigned signs[3] = {inverse.x() < 0.0f, inverse.y() < 0.0f, inverse.z() < 0.0f};
    const btScalar length = dir.dot(to - from);
    const btTransform fromAt(btQuaternion::getIdentity(), from);
    const btTransform toAt(btQuaternion::getIdentity(), to);
    for (int i = 0; i < objects.size(); ++i) {
        btCollisionObject* object = objects[i];
        const btDbvtVolume& volume = volumeOf(*object);
        const btVector3 bounds[2] = {volume.Mins(), volume.Maxs()};
        btScalar enter = 0.0f;
        if (!btRayAabb2(from, inverse, signs, bounds, enter, 0.0f, length)) continue;
        if (!callback.needsCollision(object->getBroadphaseHandle())) continue;
        btCollisionWorld::rayTestSingle(fromAt, toAt, object, object->getCollisionShape(),
                                        object->getWorldTransform(), callback);
        if (callback.m_closestHitFraction == 0.0f) return;
    }
}

bool WorldImpl::raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit* hit, const QueryFilter& filter) {
    const Vec3 dir = normalized(direction);
    if (dir == Vec3(0.0f) || maxDistance == 0.0f) return false;
    float length = maxDistance;
    if (!(length > 0.0f) || !std::isfinite(length)) {
        // Unlimited: far enough to leave everything there is, and no further
        // (the hit fraction keeps its precision).
        btVector3 low, high;
        broadphase_->getBroadphaseAabb(low, high);
        const Vec3 lo = toVec(low), hi = toVec(high);
        float reach = 0.0f;
        for (int corner = 0; corner < 8; ++corner) {
            const Vec3 c((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
            reach = std::max(reach, glm::length(c - origin));
        }
        if (!std::isfinite(reach) || reach > 1e7f) reach = 1e7f;
        length = reach + 1.0f;
    }
    const btVector3 from = toBt(origin);
    const btVector3 to = toBt(origin + dir * length);
    RayCallback callback(filter);
    rayTest(from, to, callback);
    if (!callback.best) return false;
    if (hit) {
        const float fraction = callback.m_closestHitFraction;
        hit->distance = fraction * length;
        hit->point = origin + dir * hit->distance;
        hit->normal = normalized(toVec(callback.normal));
        hit->collider = callback.best->collider;
        hit->rigidBody = callback.best->body ? callback.best->body->body : nullptr;
    }
    return true;
}

SweepHit WorldImpl::sweep(const btConvexShape& shape, const btVector3& from, const btVector3& to,
                          const QueryFilter& filter) {
    SweepCallback callback(filter, to - from);
    if ((to - from).length2() < 1e-12f) return callback.hit;
    const btTransform start(btQuaternion::getIdentity(), from);
    const btTransform end(btQuaternion::getIdentity(), to);
    world_->convexSweepTest(&shape, start, end, callback, 0.0f);
    return callback.hit;
}

void WorldImpl::forEachPenetration(btCollisionShape& shape, const btTransform& at, const QueryFilter& filter,
                                   PenetrationSink& sink) {
    probe_->setCollisionShape(&shape);
    probe_->setWorldTransform(at);
    btVector3 low, high;
    shape.getAabb(at, low, high);
    const btCollisionObjectWrapper probe(nullptr, &shape, probe_.get(), at, -1, -1);

    auto test = [&](const btCollisionShape& other, const btCollisionObject* object, const btTransform& where,
                    ColliderRecord& record) {
        const btCollisionObjectWrapper target(nullptr, &other, object, where, -1, -1);
        btCollisionAlgorithm* algorithm =
            dispatcher_->findAlgorithm(&probe, &target, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algorithm) return;
        PointResult result(&probe, &target, sink, record);
        result.m_closestPointDistanceThreshold = 0.0f;
        algorithm->processCollision(&probe, &target, world_->getDispatchInfo(), &result);
        algorithm->~btCollisionAlgorithm();
        dispatcher_->freeCollisionAlgorithm(algorithm);
    };
    auto visit = [&](const btCollisionObject* object) {
        const CollisionOwner* owner = ownerOf(object);
        if (!owner || object == probe_.get()) return;
        if (owner->collider) {
            if (filter.accepts(*owner->collider))
                test(*owner->collider->parts.shape, object, object->getWorldTransform(), *owner->collider);
            return;
        }
        const BodyRecord& body = *owner->body;
        if (&body == filter.ignoreBody || !body.compound) return;
        const btTransform& base = object->getWorldTransform();
        for (std::size_t i = 0; i < body.solids.size(); ++i) {
            ColliderRecord& child = *body.solids[i];
            if (!filter.accepts(child)) continue;
            const btTransform where = base * body.compound->getChildTransform(static_cast<int>(i));
            btVector3 childLow, childHigh;
            child.parts.shape->getAabb(where, childLow, childHigh);
            if (TestAabbAgainstAabb2(low, high, childLow, childHigh)) test(*child.parts.shape, object, where, child);
        }
    };
    BoundsCallback bounds(visit);
    broadphase_->aabbTest(low, high, bounds);
}

namespace {
// Whether an object `counts` takes lies in the box: any such object for a
// shape other than a terrain, a terrain only where its heights reach the box.
template <class Counts>
bool boundsMeet(const btCollisionWorld& world, btDbvtBroadphase& broadphase, const btVector3& low,
                const btVector3& high, Counts counts) {
    bool met = false;
    auto visit = [&](const btCollisionObject* object) {
        if (met || !counts(*object)) return;
        const btCollisionShape* shape = object->getCollisionShape();
        const auto* terrain =
            shape->getShapeType() == TERRAIN_SHAPE_PROXYTYPE ? dynamic_cast<const TerrainShape*>(shape) : nullptr;
        if (!terrain) {
            met = true;
            return;
        }
        btVector3 localLow, localHigh;
        btTransformAabb(low, high, 0.0f, object->getWorldTransform().inverse(), localLow, localHigh);
        met = terrain->mayTouch(localLow, localHigh);
    };
    forEachInBox(world, broadphase, low, high, visit);
    return met;
}
}  // namespace

bool WorldImpl::mayMeet(const btVector3& low, const btVector3& high, const QueryFilter& filter) const {
    return boundsMeet(*world_, *broadphase_, low, high,
                      [&](const btCollisionObject& o) { return mayHit(o.getBroadphaseHandle(), filter); });
}

bool WorldImpl::mayMeetStatic(const btVector3& low, const btVector3& high) const {
    return boundsMeet(*world_, *broadphase_, low, high,
                      [](const btCollisionObject& o) { return o.isStaticObject() && o.hasContactResponse(); });
}

std::size_t WorldImpl::overlapSphere(Vec3 centre, float radius, const QueryFilter& filter, Collider** out,
                                     std::size_t capacity) {
    if (!(radius >= 0.0f)) return 0;
    probeShape_->setUnscaledRadius(std::max(radius, 1e-4f));
    overlapScratch_.clear();
    struct Collect final : PenetrationSink {
        explicit Collect(std::vector<ColliderRecord*>& o) : out(&o) {}
        void report(ColliderRecord& record, const btVector3&, btScalar depth) override {
            if (depth <= 1e-4f) out->push_back(&record);
        }
        std::vector<ColliderRecord*>* out;
    } collect(overlapScratch_);
    forEachPenetration(*probeShape_, btTransform(btQuaternion::getIdentity(), toBt(centre)), filter, collect);
    std::sort(overlapScratch_.begin(), overlapScratch_.end(),
              [](const ColliderRecord* a, const ColliderRecord* b) { return a->serial < b->serial; });
    overlapScratch_.erase(std::unique(overlapScratch_.begin(), overlapScratch_.end()), overlapScratch_.end());
    for (std::size_t i = 0; i < std::min(capacity, overlapScratch_.size()); ++i) out[i] = overlapScratch_[i]->collider;
    return overlapScratch_.size();
}

}  // namespace detail

namespace {
detail::QueryFilter filterFor(const detail::WorldImpl& impl, LayerMask layers, TriggerQuery triggers) {
    detail::QueryFilter filter;
    filter.layers = layers;
    filter.triggers = impl.resolveTriggers(triggers);
    return filter;
}
}  // namespace

namespace {
// A ray of finite length whose bound meets nothing it could hit (a look
// ahead over open ground, high above the terrain's heights) misses without
// Bullet's walk of every object and triangle along it.
bool finiteRayMisses(const detail::WorldImpl& impl, Vec3 origin, Vec3 direction, float maxDistance,
                     const detail::QueryFilter& filter) {
    if (!(maxDistance > 0.0f) || !std::isfinite(maxDistance)) return false;
    const Vec3 dir = normalized(direction);
    const Vec3 end = origin + dir * maxDistance;
    return !impl.mayMeet(detail::toBt(glm::min(origin, end)), detail::toBt(glm::max(origin, end)), filter);
}

// The game's ray casts: the world brought up to date first.
bool castRay(detail::WorldImpl& impl, Vec3 origin, Vec3 direction, float maxDistance, RayHit* hit,
             const detail::QueryFilter& filter) {
    impl.refresh();
    if (finiteRayMisses(impl, origin, direction, maxDistance, filter)) return false;
    return impl.raycast(origin, direction, maxDistance, hit, filter);
}
}  // namespace

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, RayHit& hit, LayerMask layers,
                           TriggerQuery triggers) const {
    return castRay(*impl_, origin, direction, maxDistance, &hit, filterFor(*impl_, layers, triggers));
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float maxDistance, LayerMask layers,
                           TriggerQuery triggers) const {
    return castRay(*impl_, origin, direction, maxDistance, nullptr, filterFor(*impl_, layers, triggers));
}

bool PhysicsWorld::checkSphere(Vec3 centre, float radius, LayerMask layers, TriggerQuery triggers) const {
    impl_->refresh();
    return impl_->overlapSphere(centre, radius, filterFor(*impl_, layers, triggers), nullptr, 0) > 0;
}

std::size_t PhysicsWorld::overlapSphere(Vec3 centre, float radius, std::span<Collider*> results, LayerMask layers,
                                        TriggerQuery triggers) const {
    impl_->refresh();
    return impl_->overlapSphere(centre, radius, filterFor(*impl_, layers, triggers), results.data(), results.size());
}

std::size_t PhysicsWorld::overlapSphere(Vec3 centre, float radius, std::vector<Collider*>& results, LayerMask layers,
                                        TriggerQuery triggers) const {
    results.clear();
    impl_->refresh();
    const std::size_t total = impl_->overlapSphere(centre, radius, filterFor(*impl_, layers, triggers), nullptr, 0);
    for (const detail::ColliderRecord* record : impl_->lastOverlap()) results.push_back(record->collider);
    return total;
}

}  // namespace eng
