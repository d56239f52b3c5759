#pragma once
// Bullet's collision dispatcher, keeping the contacts of pairs at rest.
// Bullet searches every touching pair for contact points afresh each step
// (against a terrain: a GJK, often an EPA, per triangle under each box),
// although a persistent manifold keeps its points from step to step anyway.
// Here a pair whose two objects have moved less than `kRestTolerance`
// (at any point of either shape) since its last search is not searched
// again: its manifolds' points are only refreshed to where the objects are
// now, as Bullet itself does at the start of a search. A plane lying still
// on the ground costs a refresh instead of a triangle walk, and a pair in
// motion is searched every step as before. A pair is searched again as soon
// as either object has moved past the tolerance, changed shape or is new.
#include <vector>

#include <BulletCollision/BroadphaseCollision/btCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <LinearMath/btTransform.h>

namespace eng::detail {

class RestingContactDispatcher final : public btCollisionDispatcher {
public:
    // Bullet's contact breaking threshold: a kept point drifts no further
    // than a refresh of a searched manifold still accepts.
    static constexpr btScalar kRestTolerance = 0.02f;

    explicit RestingContactDispatcher(btCollisionConfiguration* configuration);

    void freeCollisionAlgorithm(void* ptr) override;

    // Pairs searched and kept since construction (for tests and benches).
    long long searched() const { return searched_; }
    long long kept() const { return kept_; }

private:
    // What a pair's last search saw, keyed by the pair's algorithm (one per
    // live pair; freed with the pair).
    struct Rest {
        const void* algorithm;
        const void* shape0;
        const void* shape1;
        btTransform at0;
        btTransform at1;
    };

    static void nearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
    bool keep(btBroadphasePair& pair);
    void remember(const btBroadphasePair& pair);
    Rest* find(const void* algorithm);

    std::vector<Rest> rests_;  // unordered; a level has a few dozen pairs
    btManifoldArray manifolds_;
    long long searched_ = 0;
    long long kept_ = 0;
};

}  // namespace eng::detail
