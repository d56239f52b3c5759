// One physics step of a level-sized scene: 11 plane-sized dynamic bodies on
// three wheels each (a compound of fuselage, wings and tail plus a trigger
// volume), a height-field terrain, 30 trigger volumes along their way, and
// one altitude ray cast per plane per step, as the flight model does. Each
// iteration is one engine frame that runs exactly one physics step (the
// planes' physics ticks, the world step, and its callbacks).
//
// Next to it, the same scene in a bare Bullet world: the same shapes, a
// height-field terrain, trigger objects, Bullet's own ray-cast vehicle for
// the three wheels of each plane, and the same force, torque and ray cast per
// plane per step. The ratio of the two is printed at the end.
#include <benchmark/benchmark.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace {

using eng::Vec3;

// What a plane's flight model asks of physics each tick: a thrust, a little
// torque, drag, and a downward ray for its altitude.
class Pilot : public eng::Component {
public:
    // Level sets body, world and home right after adding the component and before it first
    // advances the engine. The tick uses both pointers without a null check, so a Pilot made
    // elsewhere needs the same wiring.
    eng::RigidBody* body = nullptr;
    eng::PhysicsWorld* world = nullptr;
    Vec3 home{0.0f};
    float altitude = 0.0f;
    int entered = 0;

    // The forces are given afresh each tick, and the height found by the ray is stored in
    // altitude.
    void onPhysicsTick() override {
        const Vec3 p = body->position();
        // The terrain reaches 256 from the centre on either side, so turning back at 200 leaves 56
        // of ground beyond the limit.
        if (std::abs(p.x) > 200.0f || std::abs(p.z) > 200.0f) {  // keep them on the terrain
            body->setPosition(home);
            body->setVelocity(Vec3(0.0f));
        }
        // The body's rotation turns the push along local +z into world space, so the thrust
        // follows the nose.
        body->addForce(body->rotation() * Vec3(0.0f, 0.0f, 6.0f));
        body->addTorque({0.0f, 0.05f, 0.0f});
        eng::RayHit hit;
        // Starting 10 below the plane keeps the ray clear of the plane's own colliders, and the 10
        // is added back: a hit at 5 gives 15. With no hit the height is p.y. That is the case at
        // the start height of 2.5, where the ray begins at -7.5, under the terrain's lowest point
        // of -0.5.
        altitude = world->raycast(p - Vec3(0.0f, 10.0f, 0.0f), {0.0f, -1.0f, 0.0f}, eng::kUnlimited, hit)
                       ? hit.distance + 10.0f
                       : p.y;
    }
    void onTriggerEnter(eng::Collider&) override { ++entered; }
};

// The scene built through the engine. Its sizes, positions, forces and warm-up have counterparts
// in BareLevel, and the printed ratio means something only while the two agree, so a change here
// belongs there too.
struct Level {
    Level() : engine(config()) {
        eng::Log::setConsoleEnabled(false);
        world = &engine.addSystem<eng::PhysicsWorld>();
        eng::Scene& scene = engine.scenes().createActiveScene("Bench");

        constexpr int kSamples = 129;
        constexpr float kCell = 4.0f;
        // Heights are stored row by row along x: sample x=2, z=1 lies at 1 * 129 + 2 = 131. The
        // product of sine and cosine keeps them within -0.5 to 0.5, the bounds BareLevel hands to
        // Bullet.
        std::vector<float> heights(kSamples * kSamples);
        for (int z = 0; z < kSamples; ++z)
            for (int x = 0; x < kSamples; ++x)
                heights[static_cast<std::size_t>(z * kSamples + x)] =
                    0.5f * std::sin(static_cast<float>(x) * 0.3f) * std::cos(static_cast<float>(z) * 0.2f);
        eng::SceneObject& terrain = scene.createObject("Terrain");
        // 129 samples make 128 cells of 4, a field 512 wide, so moving it by -256 on x and z puts
        // its middle at the origin.
        terrain.placement().setPosition({-256.0f, 0.0f, -256.0f});
        terrain.addComponent<eng::HeightFieldCollider>().setHeights(kSamples, kSamples, kCell, heights);

        // Rows of eleven, in the same x columns as the planes, which push towards +z: i = 12 gives
        // x = -48, z = 50. The rows stand at z = 10, 50 and 90, and the last has only eight.
        for (int i = 0; i < 30; ++i) {
            eng::SceneObject& ring = scene.createObject("Check Point");
            ring.placement().setPosition({static_cast<float>(i % 11) * 12.0f - 60.0f, 2.0f,
                                          static_cast<float>(i / 11) * 40.0f + 10.0f});
            ring.addComponent<eng::BoxCollider>(Vec3(8.0f, 6.0f, 1.0f)).setTrigger(true);
        }

        for (int i = 0; i < 11; ++i) {
            const Vec3 home(static_cast<float>(i) * 12.0f - 60.0f, 2.5f, -20.0f);
            eng::SceneObject& plane = scene.createObject("Plane");
            plane.placement().setPosition(home);
            plane.addComponent<eng::BoxCollider>(Vec3(1.2f, 1.2f, 6.0f));
            eng::SceneObject& wings = plane.createChild("Wings");
            wings.addComponent<eng::BoxCollider>(Vec3(9.0f, 0.2f, 1.6f));
            eng::SceneObject& tail = plane.createChild("Tail");
            tail.placement().setLocalPosition({0.0f, 0.6f, -2.6f});
            tail.addComponent<eng::BoxCollider>(Vec3(3.0f, 1.0f, 0.6f));
            // Larger than the fuselage box in each direction, and a trigger, so it reports
            // overlaps instead of carrying the plane.
            plane.addComponent<eng::BoxCollider>(Vec3(3.0f, 3.0f, 7.0f)).setTrigger(true);
            // Two wheels side by side ahead of the middle and one near the tail.
            for (const Vec3 mount : {Vec3(-1.2f, -0.8f, 1.0f), Vec3(1.2f, -0.8f, 1.0f), Vec3(0.0f, -0.8f, -2.4f)}) {
                eng::SceneObject& w = plane.createChild("Wheel");
                w.placement().setLocalPosition(mount);
                eng::WheelCollider& wheel = w.addComponent<eng::WheelCollider>();
                wheel.setRadius(0.35f);
                wheel.setSuspensionDistance(0.25f);
                wheel.setMotorTorque(0.18f);
            }
            eng::RigidBody& body = plane.addComponent<eng::RigidBody>();
            body.setDrag(0.3f);
            body.setAngularDrag(0.5f);
            Pilot& pilot = plane.addComponent<Pilot>();
            pilot.body = &body;
            pilot.world = world;
            pilot.home = home;
            // These are plain pointers to components that live in the engine's scene, so they are
            // good only as long as the engine is.
            pilots.push_back(&pilot);
        }
        for (int i = 0; i < 200; ++i) engine.advance(eng::Time::kFixedStep);  // settle, get rolling
    }
    static eng::EngineConfig config() {
        eng::EngineConfig c;
        c.clock = std::make_unique<eng::FakeClock>();
        return c;
    }

    eng::Engine engine;
    eng::PhysicsWorld* world = nullptr;
    std::vector<Pilot*> pilots;
};

void BM_PhysicsStepElevenPlanes(benchmark::State& state) {
    Level level;
    // Advancing by exactly the fixed step is what makes one iteration one physics step.
    for (auto _ : state) level.engine.advance(eng::Time::kFixedStep);
    int entered = 0;
    // The pilots count from their creation, so the sum includes triggers entered during the 200
    // warm-up steps and grows with the number of iterations.
    for (const Pilot* p : level.pilots) entered += p->entered;
    state.counters["bodies"] = static_cast<double>(level.world->bodyCount());
    state.counters["colliders"] = static_cast<double>(level.world->colliderCount());
    state.counters["wheels"] = static_cast<double>(level.world->wheelCount());
    state.counters["trigger_enters"] = static_cast<double>(entered);
    state.SetLabel("per physics step");
}
BENCHMARK(BM_PhysicsStepElevenPlanes)->Unit(benchmark::kMicrosecond);

// Only the rays are timed: the world is not stepped inside the loop, so the planes stay where the
// warm-up left them and the same eleven rays are cast each time.
void BM_ElevenAltitudeRayCasts(benchmark::State& state) {
    Level level;
    for (auto _ : state) {
        float sum = 0.0f;
        for (const Pilot* p : level.pilots) {
            eng::RayHit hit;
            const Vec3 at = p->body->position();
            if (level.world->raycast(at - Vec3(0.0f, 10.0f, 0.0f), {0.0f, -1.0f, 0.0f}, eng::kUnlimited, hit))
                sum += hit.distance;
        }
        // Using the sum keeps the compiler from dropping the casts as unused work.
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ElevenAltitudeRayCasts)->Unit(benchmark::kMicrosecond);

// The same level in Bullet alone.
struct BareLevel {
    static constexpr int kSamples = 129;
    static constexpr float kCell = 4.0f;

    // Bullet's box shapes take half extents, so the engine's 1.2 x 1.2 x 6 fuselage is 0.6, 0.6, 3
    // here. The terrain shape keeps the pointer to heights and does not copy it, which is why the
    // samples can be filled in below and why the vector must not be resized afterwards.
    BareLevel()
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          raycaster(&world),
          heights(kSamples * kSamples),
          terrainShape(kSamples, kSamples, heights.data(), 1.0f, -0.5f, 0.5f, 1, PHY_FLOAT, false),
          ringShape(btVector3(4.0f, 3.0f, 0.5f)),
          fuselage(btVector3(0.6f, 0.6f, 3.0f)),
          wing(btVector3(4.5f, 0.1f, 0.8f)),
          tail(btVector3(1.5f, 0.5f, 0.3f)),
          volume(btVector3(1.5f, 1.5f, 3.5f)) {
        world.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        // Set before the planes are made, because addWheel copies the tuning into the wheel.
        tuning.m_suspensionStiffness = 60.0f;  // holds the plane's weight on its wheels, off its belly
        for (int z = 0; z < kSamples; ++z)
            for (int x = 0; x < kSamples; ++x)
                heights[static_cast<std::size_t>(z * kSamples + x)] =
                    0.5f * std::sin(static_cast<float>(x) * 0.3f) * std::cos(static_cast<float>(z) * 0.2f);
        // The samples lie one unit apart until scaled; a factor of 4 on x and z gives the same 512
        // wide field, and heights keep their scale.
        terrainShape.setLocalScaling(btVector3(kCell, 1.0f, kCell));
        // A static rigid body (Bullet centres the field on its origin): the
        // vehicle's wheel rays only stop on rigid bodies.
        terrain = std::make_unique<btRigidBody>(btRigidBody::btRigidBodyConstructionInfo(0.0f, nullptr, &terrainShape));
        world.addRigidBody(terrain.get(), btBroadphaseProxy::StaticFilter,
                           btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);

        // The world keeps the addresses of these objects, so the vector gets its full size before
        // the first is added and must not grow later.
        rings.resize(30);
        for (int i = 0; i < 30; ++i) {
            btCollisionObject& ring = rings[static_cast<std::size_t>(i)];
            ring.setCollisionShape(&ringShape);
            // Overlaps are still detected, but nothing is pushed away.
            ring.setCollisionFlags(ring.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            ring.getWorldTransform().setOrigin(
                btVector3(static_cast<float>(i % 11) * 12.0f - 60.0f, 2.0f, static_cast<float>(i / 11) * 40.0f + 10.0f));
            // The mask lets a ring pair with the planes' bodies, which are in the default group,
            // and not with the terrain or other triggers.
            world.addCollisionObject(&ring, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::DefaultFilter);
        }

        btTransform at;
        at.setIdentity();
        planeShape.addChildShape(at, &fuselage);
        planeShape.addChildShape(at, &wing);
        at.setOrigin(btVector3(0.0f, 0.6f, -2.6f));
        planeShape.addChildShape(at, &tail);
        // One shape and one inertia serve all eleven planes. The inertia is worked out for mass 1,
        // the mass given to each body below.
        btVector3 inertia(0, 0, 0);
        planeShape.calculateLocalInertia(1.0f, inertia);

        planes.resize(11);
        for (int i = 0; i < 11; ++i) {
            Plane& p = planes[static_cast<std::size_t>(i)];
            p.home = btVector3(static_cast<float>(i) * 12.0f - 60.0f, 2.5f, -20.0f);
            btTransform start;
            start.setIdentity();
            start.setOrigin(p.home);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, &planeShape, inertia);
            // With no motion state (the nullptr above), the body takes its starting place from
            // this field.
            info.m_startWorldTransform = start;
            info.m_linearDamping = 0.3f;
            info.m_angularDamping = 0.5f;
            p.body = std::make_unique<btRigidBody>(info);
            // A sleeping plane would make the step cheaper, so the bodies are kept awake.
            p.body->setActivationState(DISABLE_DEACTIVATION);
            world.addRigidBody(p.body.get());
            p.volume.setCollisionShape(&volume);
            p.volume.setCollisionFlags(p.volume.getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            // The volume is an object of its own, not part of the body, so step() has to move it
            // along.
            p.volume.setWorldTransform(start);
            p.volume.setIgnoreCollisionCheck(p.body.get(), true);  // a trigger sees other bodies, not its own
            world.addCollisionObject(&p.volume, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::DefaultFilter);
            p.vehicle = std::make_unique<btRaycastVehicle>(tuning, p.body.get(), &raycaster);
            // Axis indices for right, up and forward: x, y and z.
            p.vehicle->setCoordinateSystem(0, 1, 2);
            for (const btVector3 mount : {btVector3(-1.2f, -0.8f, 1.0f), btVector3(1.2f, -0.8f, 1.0f),
                                          btVector3(0.0f, -0.8f, -2.4f)})
                p.vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), 0.25f, 0.35f, tuning, mount.z() > 0);
            // As an action, the vehicle is updated inside stepSimulation, so step() only sets its
            // engine force.
            world.addAction(p.vehicle.get());
        }
        for (int i = 0; i < 200; ++i) step();
    }
    // The world holds raw pointers to objects declared after it, which are destroyed before it.
    // Taking them out first keeps its destructor from touching freed memory.
    ~BareLevel() {
        for (Plane& p : planes) {
            world.removeAction(p.vehicle.get());
            world.removeCollisionObject(&p.volume);
            world.removeRigidBody(p.body.get());
        }
        for (btCollisionObject& ring : rings) world.removeCollisionObject(&ring);
        world.removeRigidBody(terrain.get());
    }

    // Same order as an engine step: reset, forces and ray per plane, then the world. Bullet clears
    // the applied forces at the end of stepSimulation, so they are applied again on each call.
    void step() {
        for (Plane& p : planes) {
            // A reference to the body's own transform: writing the origin moves the plane, and the
            // force and ray below already use the new place.
            btTransform& t = p.body->getWorldTransform();
            if (std::abs(t.getOrigin().x()) > 200.0f || std::abs(t.getOrigin().z()) > 200.0f) {
                t.setOrigin(p.home);
                p.body->setLinearVelocity(btVector3(0, 0, 0));
            }
            p.body->applyCentralForce(t.getBasis() * btVector3(0.0f, 0.0f, 6.0f));
            p.body->applyTorque(btVector3(0.0f, 0.05f, 0.0f));
            for (int w = 0; w < p.vehicle->getNumWheels(); ++w) p.vehicle->applyEngineForce(0.18f, w);
            const btVector3 from = t.getOrigin() - btVector3(0.0f, 10.0f, 0.0f);
            // Bullet rays need an end point, so this one is 1e6 long. The hit comes back as a
            // fraction of that length: 0.000005 is 5 units, which makes an altitude of 15.
            btCollisionWorld::ClosestRayResultCallback hit(from, from - btVector3(0.0f, 1e6f, 0.0f));
            world.rayTest(from, hit.m_rayToWorld, hit);
            p.altitude = hit.hasHit() ? hit.m_closestHitFraction * 1e6f + 10.0f : t.getOrigin().y();
        }
        // With zero substeps Bullet takes a single step of the given length and keeps no leftover
        // time, so one call is always one step.
        world.stepSimulation(eng::Time::kFixedStep, 0, eng::Time::kFixedStep);
        // Done after the step, so the next one tests the volumes where the bodies ended up.
        for (Plane& p : planes) p.volume.setWorldTransform(p.body->getWorldTransform());
    }

    struct Plane {
        // Declared before the vehicle, which points to it, so the vehicle is destroyed first.
        std::unique_ptr<btRigidBody> body;
        std::unique_ptr<btRaycastVehicle> vehicle;
        btCollisionObject volume;
        btVector3 home;
        float altitude = 0.0f;
    };

    // Declaration order matters from here on: the world is built from the four objects before it,
    // the terrain shape reads heights.data(), and the compound points to its child boxes. Moving a
    // member below one that uses it would break construction or destruction.
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btDefaultVehicleRaycaster raycaster;
    btRaycastVehicle::btVehicleTuning tuning;
    std::vector<float> heights;
    btHeightfieldTerrainShape terrainShape;
    std::unique_ptr<btRigidBody> terrain;
    btBoxShape ringShape;
    std::vector<btCollisionObject> rings;
    btBoxShape fuselage, wing, tail, volume;
    btCompoundShape planeShape;
    std::vector<Plane> planes;
};

void BM_BareBulletElevenPlanes(benchmark::State& state) {
    BareLevel level;
    for (auto _ : state) level.step();
    // Reading one altitude after the loop marks the ray results as used.
    benchmark::DoNotOptimize(level.planes[0].altitude);
    state.SetLabel("per physics step");
}
BENCHMARK(BM_BareBulletElevenPlanes)->Unit(benchmark::kMicrosecond);

// Prints the usual table, then our step's time over the bare world's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Skips aggregates such as mean and median, and runs that never iterated, for instance
            // after an error.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            // The fastest of the repetitions: the least disturbed by other work.
            const double t = run.GetAdjustedRealTime();
            // try_emplace stores only the first time under a name; later ones can only lower it,
            // so 12, 10, 11 leaves 10. Times are in the benchmark's own unit, microseconds for
            // both sides of the ratio.
            auto [it, fresh] = perStep_.try_emplace(run.run_name.function_name, t);
            if (!fresh) it->second = std::min(it->second, t);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // The names must match the benchmark functions exactly. If a filter left one of them out,
        // the ratio line is not printed.
        auto ours = perStep_.find("BM_PhysicsStepElevenPlanes");
        auto bare = perStep_.find("BM_BareBulletElevenPlanes");
        if (ours != perStep_.end() && bare != perStep_.end() && bare->second > 0.0)
            std::printf("physics step %.1f us, bare Bullet with its ray-cast vehicle %.1f us: step / bare = %.2f\n",
                        ours->second, bare->second, ours->second / bare->second);
    }

private:
    std::map<std::string, double> perStep_;
};

}  // namespace

int main(int argc, char** argv) {
    eng::Log::setConsoleEnabled(false);
    // Initialize removes the flags it knows from argv, so whatever is left is an unknown argument
    // and ends the program with 1.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
