#pragma once
// Bullet's compound algorithm, for a body against a terrain. Bullet runs
// each child of the body through its own child algorithm whenever the
// child's bound meets the terrain's, and a terrain's bound reaches from its
// lowest valley to its highest peak: a plane flying low over a canyon pays
// for a child pass per step though no child is near the ground. Here, when
// the whole body's bound lies clear of every height under it and no child
// holds a contact point, only what that pass would leave behind is done:
// child algorithms are made and dropped as Bullet's pass makes and drops
// them (the manifolds, and so the solver's order, stay the same). Any other
// case is Bullet's own pass.
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>

namespace eng::detail {

class TerrainShape;

class TerrainCompoundAlgorithm final : public btCompoundCollisionAlgorithm {
public:
    TerrainCompoundAlgorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
                             const btCollisionObjectWrapper* body1, bool swapped)
        : btCompoundCollisionAlgorithm(info, body0, body1, swapped) {}

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;

    // For (compound, terrain) when not swapped, (terrain, compound) when swapped.
    struct CreateFunc final : btCollisionAlgorithmCreateFunc {
        explicit CreateFunc(bool swapped) { m_swapped = swapped; }
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override;
    };

private:
    // `low`, `high`: the body's bound in the world.
    bool clearOfTerrain(const btVector3& low, const btVector3& high, const btCollisionObjectWrapper& terrain,
                        const TerrainShape& shape) const;
    bool holdsContacts(const btCollisionObject& body, const btCollisionObject& terrain) const;
    void keepChildAlgorithms(const btVector3& low, const btVector3& high, const btCollisionObjectWrapper& body,
                             const btCollisionObjectWrapper& terrain);
};

}  // namespace eng::detail
