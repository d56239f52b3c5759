// Bodies over a terrain move exactly as under Bullet's own compound
// algorithm: the shortcut for bodies clear of the ground must leave the
// same child algorithms, manifolds and contacts behind, so two worlds, one
// with it and one without, stay bit for bit alike.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/TerrainCompoundAlgorithm.h"
#include "engine/physics/TerrainShape.h"

namespace eng::test {
namespace {

// Waves and a flat-topped mesa, 40 x 30 samples.
std::vector<float> field() {
    constexpr int kW = 40, kD = 30;
    std::vector<float> h(kW * kD);
    // Samples lie row by row along x, so sample (x, z) is at z * 40 + x.
    for (int z = 0; z < kD; ++z)
        for (int x = 0; x < kW; ++x) {
            // The mesa is a disc of radius 3 samples around (25, 9). Its 30 and the waves' -2 to 2
            // keep every height within the range given to the terrain.
            const bool mesa = (x - 25) * (x - 25) + (z - 9) * (z - 9) <= 9;
            h[z * kW + x] = mesa ? 30.0f : 2.0f * std::sin(0.4f * x) * std::cos(0.3f * z);
        }
    return h;
}

// One complete simulation of the four bodies over the terrain. Two instances built from the same
// heights differ only in the algorithm registered for compound against terrain.
struct World {
    explicit World(bool shortcut, const std::vector<float>& heights)
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration),
          terrain(40, 30, heights.data(), -2.0f, 30.0f) {
        if (shortcut) {
            // The dispatcher looks an algorithm up by the ordered pair of shape types, so each
            // order needs its own entry. Both must be in place before the first step, as a pair
            // keeps the algorithm it was first given.
            dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TERRAIN_SHAPE_PROXYTYPE, &bodyFirst);
            dispatcher.registerCollisionCreateFunc(TERRAIN_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &terrainFirst);
        }
        world.setGravity(btVector3(0, -9.81f, 0));
        terrain.setLocalScaling(btVector3(4.0f, 1.0f, 4.0f));
        // The ground stays at the identity transform and a height field is centred on its bounds,
        // so height 14 lies at y = 0: the mesa's top is at y = 16 and the waves run between -16
        // and -12.
        ground.setCollisionShape(&terrain);
        world.addCollisionObject(&ground);
        // Boxes take half extents, so the hull is 2 x 0.5 x 3. All four compounds share these two
        // boxes, and a compound does not own its children.
        hull = std::make_unique<btBoxShape>(btVector3(1.0f, 0.25f, 1.5f));
        wing = std::make_unique<btBoxShape>(btVector3(3.0f, 0.1f, 0.5f));
        // Falling onto the waves, skimming low and fast, landing on the mesa,
        // and thrown up out of the terrain's bound to come down again.
        struct Start {
            btVector3 at, velocity, spin;
        };
        // The order matters: the test reads the thrown body as bodies[3]. Rising at 30 from y =
        // 10, it peaks near y = 56, far above the bound's top at 16.
        for (const Start& s : {Start{{-50, 6, -30}, {0, 0, 0}, {0.3f, 0, 0.2f}},
                               Start{{-60, 5, 10}, {25, 0, 0}, {0, 0, 0}},
                               Start{{20, 36, -24}, {0, -2, 0}, {0, 1, 0}},
                               Start{{40, 10, 30}, {-3, 30, 0}, {1, 0, 0}}}) {
            // False means no bounding tree over the children.
            auto shape = std::make_unique<btCompoundShape>(false, 2);
            shape->addChildShape(btTransform::getIdentity(), hull.get());
            shape->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0.2f)), wing.get());
            btVector3 inertia;
            shape->calculateLocalInertia(1.0f, inertia);
            auto motion = std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), s.at));
            auto body = std::make_unique<btRigidBody>(1.0f, motion.get(), shape.get(), inertia);
            body->setLinearVelocity(s.velocity);
            body->setAngularVelocity(s.spin);
            // A sleeping body would drop out of the simulation, and later steps would compare
            // nothing new.
            body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(body.get());
            shapes.push_back(std::move(shape));
            motions.push_back(std::move(motion));
            bodies.push_back(std::move(body));
        }
    }
    // Bodies and ground leave the world while it and their shapes still exist. The members
    // declared after the world are destroyed before it, so it would otherwise be left with
    // dangling pointers.
    ~World() {
        for (auto& b : bodies) world.removeRigidBody(b.get());
        world.removeCollisionObject(&ground);
    }

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    detail::TerrainCompoundAlgorithm::CreateFunc bodyFirst{false};
    detail::TerrainCompoundAlgorithm::CreateFunc terrainFirst{true};
    detail::TerrainShape terrain;
    btCollisionObject ground;
    std::unique_ptr<btBoxShape> hull, wing;
    std::vector<std::unique_ptr<btCompoundShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
};

TEST(TerrainCompoundAlgorithmTest, BodiesMoveBitForBitAsUnderBulletsOwnAlgorithm) {
    const std::vector<float> heights = field();
    World plain(false, heights), shortcut(true, heights);
    int contactSteps = 0;
    for (int step = 0; step < 400; ++step) {
        // With zero substeps Bullet advances by exactly one step of the given length, so 400
        // rounds make 8 seconds.
        plain.world.stepSimulation(0.02f, 0, 0.02f);
        shortcut.world.stepSimulation(0.02f, 0, 0.02f);
        // Equal counts must be settled first, since the loop below uses one index for both
        // dispatchers.
        ASSERT_EQ(plain.dispatcher.getNumManifolds(), shortcut.dispatcher.getNumManifolds()) << "step " << step;
        bool touching = false;
        for (int m = 0; m < plain.dispatcher.getNumManifolds(); ++m) {
            const btPersistentManifold* a = plain.dispatcher.getManifoldByIndexInternal(m);
            const btPersistentManifold* b = shortcut.dispatcher.getManifoldByIndexInternal(m);
            ASSERT_EQ(a->getNumContacts(), b->getNumContacts()) << "step " << step << ", manifold " << m;
            touching = touching || a->getNumContacts() > 0;
        }
        // Adds one for a step with any contact, however many there are.
        contactSteps += touching;
        for (std::size_t i = 0; i < plain.bodies.size(); ++i) {
            const btTransform& a = plain.bodies[i]->getWorldTransform();
            const btTransform& b = shortcut.bodies[i]->getWorldTransform();
            for (int k = 0; k < 3; ++k) {
                // Compared exactly, without tolerance, and stopping at the first difference, so
                // the message names the step where the worlds parted.
                ASSERT_EQ(a.getOrigin()[k], b.getOrigin()[k]) << "step " << step << ", body " << i;
                for (int j = 0; j < 3; ++j)
                    ASSERT_EQ(a.getBasis()[k][j], b.getBasis()[k][j]) << "step " << step << ", body " << i;
            }
        }
    }
    // The run is worth something only if the bodies met the ground.
    EXPECT_GT(contactSteps, 100);
    // And the thrown body came back down from above the terrain's bound.
    EXPECT_LT(plain.bodies[3]->getWorldTransform().getOrigin().y(), 35.0f);
}

}  // namespace
}  // namespace eng::test
