#include "engine/physics/TerrainCompoundAlgorithm.h"

#include <new>

#include <BulletCollision/BroadphaseCollision/btDispatcher.h>
#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <LinearMath/btAabbUtil2.h>

#include "engine/physics/TerrainShape.h"

namespace eng::detail {

// The dispatcher's pool holds algorithms of Bullet's own sizes.
static_assert(sizeof(TerrainCompoundAlgorithm) == sizeof(btCompoundCollisionAlgorithm));

btCollisionAlgorithm* TerrainCompoundAlgorithm::CreateFunc::CreateCollisionAlgorithm(
    btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
    const btCollisionObjectWrapper* body1) {
    void* memory = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(TerrainCompoundAlgorithm));
    return new (memory) TerrainCompoundAlgorithm(info, body0, body1, m_swapped);
}

void TerrainCompoundAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                                btManifoldResult* result) {
    const btCollisionObjectWrapper& body = *(m_isSwapped ? body1 : body0);
    const btCollisionObjectWrapper& terrain = *(m_isSwapped ? body0 : body1);
    const auto& compound = static_cast<const btCompoundShape&>(*body.getCollisionShape());
    const auto* shape = dynamic_cast<const TerrainShape*>(terrain.getCollisionShape());
    // Only the plain case: an unchanged compound without an inner tree, one
    // algorithm slot per child, a contact search (not a closest-points query).
    const bool plain = shape && compound.getUpdateRevision() == m_compoundShapeRevision &&
                       !compound.getDynamicAabbTree() && !body.m_preTransform &&
                       m_childCollisionAlgorithms.size() == compound.getNumChildShapes() &&
                       m_childCollisionAlgorithms.size() > 0 && !(result->m_closestPointDistanceThreshold > 0.0f);
    if (!plain) {
        btCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
        return;
    }
    // The whole body's bound holds every child's.
    btVector3 low, high;
    compound.getAabb(body.getWorldTransform(), low, high);
    if (!clearOfTerrain(low, high, terrain, *shape) ||
        holdsContacts(*body.getCollisionObject(), *terrain.getCollisionObject())) {
        btCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
        return;
    }
    keepChildAlgorithms(low, high, body, terrain);
}

bool TerrainCompoundAlgorithm::clearOfTerrain(const btVector3& low, const btVector3& high,
                                              const btCollisionObjectWrapper& terrain,
                                              const TerrainShape& shape) const {
    // Into the terrain's frame. Bullet widens a child's bound by the
    // terrain's margin before its walk; the rest covers the rounding between
    // these bounds and the ones Bullet derives for each child.
    btVector3 localLow, localHigh;
    btTransformAabb(low, high, shape.getMargin() + 0.01f, terrain.getWorldTransform().inverse(), localLow,
                    localHigh);
    const btVector3 pad = (localLow.absolute() + localHigh.absolute()) * 1e-4f;
    return !shape.mayTouch(localLow - pad, localHigh + pad);
}

bool TerrainCompoundAlgorithm::holdsContacts(const btCollisionObject& body, const btCollisionObject& terrain) const {
    // The children's manifolds are the pair's, and Bullet's pass refreshes
    // any that holds points: such a pair takes Bullet's pass.
    btPersistentManifold* const* manifolds = m_dispatcher->getInternalManifoldPointer();
    const int count = m_dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold& m = *manifolds[i];
        if (m.getNumContacts() == 0) continue;
        if ((m.getBody0() == &body && m.getBody1() == &terrain) || (m.getBody0() == &terrain && m.getBody1() == &body))
            return true;
    }
    return false;
}

void TerrainCompoundAlgorithm::keepChildAlgorithms(const btVector3& low, const btVector3& high,
                                                   const btCollisionObjectWrapper& body,
                                                   const btCollisionObjectWrapper& terrain) {
    const auto& compound = static_cast<const btCompoundShape&>(*body.getCollisionShape());
    const btCollisionShape* terrainShape = terrain.getCollisionShape();
    btVector3 terrainLow, terrainHigh;
    terrainShape->getAabb(terrain.getWorldTransform(), terrainLow, terrainHigh);
    // The usual case, a body well inside the terrain's bound with every
    // child's algorithm made: every child's bound meets the terrain's, so
    // there is nothing to make or drop.
    const btVector3 slack = (low.absolute() + high.absolute()) * 1e-4f + btVector3(0.01f, 0.01f, 0.01f);
    const bool inside = (low - slack).x() > terrainLow.x() && (low - slack).y() > terrainLow.y() &&
                        (low - slack).z() > terrainLow.z() && (high + slack).x() < terrainHigh.x() &&
                        (high + slack).y() < terrainHigh.y() && (high + slack).z() < terrainHigh.z();
    if (inside && m_childCollisionAlgorithms.findLinearSearch(nullptr) == m_childCollisionAlgorithms.size()) return;

    const btTransform& at = body.getWorldTransform();
    const auto meets = [&](int i, btTransform& childAt) {
        childAt = at * compound.getChildTransform(i);
        btVector3 childLow, childHigh;
        compound.getChildShape(i)->getAabb(childAt, childLow, childHigh);
        return TestAabbAgainstAabb2(childLow, childHigh, terrainLow, terrainHigh);
    };
    // Bullet's pass makes a child's algorithm where the child's bound meets
    // the terrain's (its walk then finds nothing: the body is clear)...
    bool dropsSome = false;
    for (int i = 0; i < m_childCollisionAlgorithms.size(); ++i) {
        btTransform childAt;
        if (!meets(i, childAt)) {
            dropsSome = dropsSome || m_childCollisionAlgorithms[i];
            continue;
        }
        const btCollisionShape* child = compound.getChildShape(i);
        if (m_childCollisionAlgorithms[i] ||
            (gCompoundChildShapePairCallback && !gCompoundChildShapePairCallback(terrainShape, child)))
            continue;
        const btCollisionObjectWrapper childWrap(&body, child, body.getCollisionObject(), childAt,
                                                 compound.getChildTransform(i), -1, i);
        m_childCollisionAlgorithms[i] =
            m_dispatcher->findAlgorithm(&childWrap, &terrain, m_sharedManifold, BT_CONTACT_POINT_ALGORITHMS);
    }
    if (!dropsSome) return;
    // ...then, in a second pass, drops the algorithms of children whose
    // bound no longer meets it.
    for (int i = 0; i < m_childCollisionAlgorithms.size(); ++i) {
        btTransform childAt;
        if (!m_childCollisionAlgorithms[i] || meets(i, childAt)) continue;
        m_childCollisionAlgorithms[i]->~btCollisionAlgorithm();
        m_dispatcher->freeCollisionAlgorithm(m_childCollisionAlgorithms[i]);
        m_childCollisionAlgorithms[i] = nullptr;
    }
}

}  // namespace eng::detail
