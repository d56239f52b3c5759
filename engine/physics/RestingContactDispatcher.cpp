/*
 * Decides for each pair Bullet's near phase hands over whether its stored contact points can be
 * refreshed or must be searched for again. The near callback asks keep() first; on a refusal it
 * runs Bullet's default callback, and remember() then stores the shapes and placements that go
 * with it. Records are matched by algorithm address, so a record must go when its algorithm is
 * freed.
 */
#include "engine/physics/RestingContactDispatcher.h"

#include <algorithm>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

namespace eng::detail {

namespace {

// How far any point of `shape` moved between the two placements: the
// origin's move plus what the turn moves the farthest point.
btScalar moved(const btTransform& then, const btTransform& now, const btCollisionShape& shape) {
    btScalar distance = (now.getOrigin() - then.getOrigin()).length();
    const btMatrix3x3& a = then.getBasis();
    const btMatrix3x3& b = now.getBasis();
    btScalar turn = 0;
    for (int i = 0; i < 3; ++i) turn = std::max(turn, (b.getColumn(i) - a.getColumn(i)).length());
    if (turn > 0) {
        btVector3 centre;
        btScalar radius;
        shape.getBoundingSphere(centre, radius);
        // A shift of 0.005 and a column change of 0.01 on a shape reaching 1 from its origin give
        // 0.015, within the tolerance of 0.02; with a reach of 2 they give 0.025.
        distance += turn * (centre.length() + radius);
    }
    return distance;
}

}  // namespace

RestingContactDispatcher::RestingContactDispatcher(btCollisionConfiguration* configuration)
    : btCollisionDispatcher(configuration) {
    setNearCallback(&RestingContactDispatcher::nearCallback);
    rests_.reserve(64);
    manifolds_.reserve(16);
}

// Drops the record before the memory is released: a later algorithm may get the same address and
// would inherit placements that are not its own. Order does not matter, so the last record fills
// the gap.
void RestingContactDispatcher::freeCollisionAlgorithm(void* ptr) {
    auto it = std::find_if(rests_.begin(), rests_.end(), [ptr](const Rest& r) { return r.algorithm == ptr; });
    if (it != rests_.end()) {
        *it = rests_.back();
        rests_.pop_back();
    }
    btCollisionDispatcher::freeCollisionAlgorithm(ptr);
}

RestingContactDispatcher::Rest* RestingContactDispatcher::find(const void* algorithm) {
    for (Rest& r : rests_)
        if (r.algorithm == algorithm) return &r;
    return nullptr;
}

void RestingContactDispatcher::nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                                            const btDispatcherInfo& info) {
    auto& self = static_cast<RestingContactDispatcher&>(dispatcher);
    // Other dispatch modes ask the algorithm for a time of impact, which a refresh does not give.
    if (info.m_dispatchFunc == btDispatcherInfo::DISPATCH_DISCRETE && self.keep(pair)) {
        ++self.kept_;
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    if (pair.m_algorithm) {
        ++self.searched_;
        self.remember(pair);
    }
}

bool RestingContactDispatcher::keep(btBroadphasePair& pair) {
    if (!pair.m_algorithm) return false;
    const Rest* rest = find(pair.m_algorithm);
    if (!rest) return false;
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!needsCollision(o0, o1)) return false;  // the default path decides what that means
    if (o0->getCollisionShape() != rest->shape0 || o1->getCollisionShape() != rest->shape1) return false;
    // Compares with the recorded placements, which a kept step does not update, so slow creep adds
    // up: at 0.008 a step the pair is kept twice and refused at 0.024.
    if (moved(rest->at0, o0->getWorldTransform(), *o0->getCollisionShape()) > kRestTolerance ||
        moved(rest->at1, o1->getWorldTransform(), *o1->getCollisionShape()) > kRestTolerance)
        return false;
    manifolds_.resizeNoInitialize(0);  // keeps its room
    pair.m_algorithm->getAllContactManifolds(manifolds_);
    for (int i = 0; i < manifolds_.size(); ++i) {
        btPersistentManifold& m = *manifolds_[i];
        // Takes the bodies from the manifold, as their order may differ from the pair's proxies.
        m.refreshContactPoints(m.getBody0()->getWorldTransform(), m.getBody1()->getWorldTransform());
    }
    return true;
}

void RestingContactDispatcher::remember(const btBroadphasePair& pair) {
    const auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    Rest* rest = find(pair.m_algorithm);
    if (!rest) rest = &rests_.emplace_back();
    *rest = {pair.m_algorithm, o0->getCollisionShape(), o1->getCollisionShape(), o0->getWorldTransform(),
             o1->getWorldTransform()};
}

}  // namespace eng::detail
