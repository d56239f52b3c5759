// Keeping the contacts of a pair at rest must not change where things come to
// rest, and a pair that moves again, or whose other side moves, is searched
// afresh: side by side with Bullet's own dispatcher on the same scene.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/RestingContactDispatcher.h"
#include "engine/physics/TerrainShape.h"

namespace eng::test {
namespace {

using detail::RestingContactDispatcher;

// A compound of two boxes over a gently sloping terrain, in a world with
// either dispatcher.
struct Scene {
    explicit Scene(bool resting) {
        dispatcher = resting ? std::make_unique<RestingContactDispatcher>(&configuration)
                             : std::make_unique<btCollisionDispatcher>(&configuration);
        world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), &broadphase, &solver, &configuration);
        world->setGravity(btVector3(0, -9.81f, 0));
        for (int z = 0; z < kSide; ++z)
            for (int x = 0; x < kSide; ++x) heights.push_back(0.05f * static_cast<float>(x) + 0.02f * static_cast<float>(z));
        terrain = std::make_unique<detail::TerrainShape>(kSide, kSide, heights.data(), 0.0f, 2.0f);
        ground.setCollisionShape(terrain.get());
        ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 1.0f, 0)));
        world->addCollisionObject(&ground);

        compound.addChildShape(btTransform::getIdentity(), &hull);
        compound.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, -1.0f)), &cabin);
        btVector3 inertia;
        compound.calculateLocalInertia(1.0f, inertia);
        body = std::make_unique<btRigidBody>(1.0f, nullptr, &compound, inertia);
        body->setFriction(0.8f);
        body->forceActivationState(DISABLE_DEACTIVATION);
        body->setWorldTransform(btTransform(btQuaternion(btVector3(0, 1, 0), 0.4f), btVector3(-3.0f, 3.5f, 0.0f)));
        world->addRigidBody(body.get());
    }
    void step(int n) {
        for (int i = 0; i < n; ++i) world->stepSimulation(0.02f, 0, 0.02f);
    }
    btVector3 at() const { return body->getWorldTransform().getOrigin(); }
    const RestingContactDispatcher& resting() const { return static_cast<const RestingContactDispatcher&>(*dispatcher); }

    static constexpr int kSide = 21;
    btDefaultCollisionConfiguration configuration;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<float> heights;
    std::unique_ptr<detail::TerrainShape> terrain;
    btCollisionObject ground;
    btBoxShape hull{btVector3(1.0f, 0.5f, 2.0f)};
    btBoxShape cabin{btVector3(0.8f, 0.3f, 0.6f)};
    btCompoundShape compound;
    std::unique_ptr<btRigidBody> body;

    ~Scene() {
        world->removeRigidBody(body.get());
        world->removeCollisionObject(&ground);
    }
};

void expectNear(const btVector3& a, const btVector3& b, float tolerance) {
    EXPECT_NEAR(a.x(), b.x(), tolerance);
    EXPECT_NEAR(a.y(), b.y(), tolerance);
    EXPECT_NEAR(a.z(), b.z(), tolerance);
}

TEST(RestingContactDispatcherTest, ABodyComesToRestWhereBulletPutsItAndIsThenKeptNotSearched) {
    Scene bullet(false), kept(true);
    bullet.step(150);  // dropped, settled
    kept.step(150);
    expectNear(kept.at(), bullet.at(), 0.01f);

    const long long searchedBefore = kept.resting().searched(), keptBefore = kept.resting().kept();
    bullet.step(150);
    kept.step(150);
    expectNear(kept.at(), bullet.at(), 0.01f);
    // At rest nearly every step keeps the pair's contacts.
    EXPECT_GT(kept.resting().kept() - keptBefore, 140);
    EXPECT_LT(kept.resting().searched() - searchedBefore, 10);
}

TEST(RestingContactDispatcherTest, APairIsSearchedEveryStepOnceEitherSideMoves) {
    Scene bullet(false), kept(true);
    bullet.step(300);
    kept.step(300);

    // The body slides: searched each step once it has left its resting pose
    // (the first step still finds it there), and it follows the ground as
    // Bullet does.
    long long searched = kept.resting().searched(), keptSteps = kept.resting().kept();
    for (int i = 0; i < 40; ++i) {
        for (Scene* s : {&bullet, &kept}) s->body->setLinearVelocity(btVector3(4.0f, s->body->getLinearVelocity().y(), 0));
        bullet.step(1);
        kept.step(1);
    }
    EXPECT_LE(kept.resting().kept() - keptSteps, 1);
    EXPECT_GE(kept.resting().searched() - searched, 39);
    expectNear(kept.at(), bullet.at(), 0.05f);

    // The ground is dropped away under a body at rest: the body falls with it.
    bullet.step(200);
    kept.step(200);
    const float restY = kept.at().y();
    searched = kept.resting().searched();
    for (Scene* s : {&bullet, &kept}) s->ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -2.0f, 0)));
    bullet.step(60);
    kept.step(60);
    EXPECT_GT(kept.resting().searched(), searched);
    EXPECT_LT(kept.at().y(), restY - 2.5f);
    expectNear(kept.at(), bullet.at(), 0.1f);
}

}  // namespace
}  // namespace eng::test
