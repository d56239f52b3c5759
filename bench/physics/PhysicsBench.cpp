// One physics step of a level-sized scene: 11 plane-sized dynamic bodies on
// three wheels each (a compound of fuselage, wings and tail plus a trigger
// volume), a height-field terrain, 30 trigger volumes along their way, and
// one altitude ray cast per plane per step, as the flight model does. Each
// iteration is one engine frame that runs exactly one physics step (the
// planes' physics ticks, the world step, and its callbacks).
#include <benchmark/benchmark.h>

#include <cmath>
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
    eng::RigidBody* body = nullptr;
    eng::PhysicsWorld* world = nullptr;
    Vec3 home{0.0f};
    float altitude = 0.0f;
    int entered = 0;

    void onPhysicsTick() override {
        const Vec3 p = body->position();
        if (std::abs(p.x) > 200.0f || std::abs(p.z) > 200.0f) {  // keep them on the terrain
            body->setPosition(home);
            body->setVelocity(Vec3(0.0f));
        }
        body->addForce(body->rotation() * Vec3(0.0f, 0.0f, 6.0f));
        body->addTorque({0.0f, 0.05f, 0.0f});
        eng::RayHit hit;
        altitude = world->raycast(p - Vec3(0.0f, 10.0f, 0.0f), {0.0f, -1.0f, 0.0f}, eng::kUnlimited, hit)
                       ? hit.distance + 10.0f
                       : p.y;
    }
    void onTriggerEnter(eng::Collider&) override { ++entered; }
};

struct Level {
    Level() : engine(config()) {
        eng::Log::setConsoleEnabled(false);
        world = &engine.addSystem<eng::PhysicsWorld>();
        eng::Scene& scene = engine.scenes().createActiveScene("Bench");

        constexpr int kSamples = 129;
        constexpr float kCell = 4.0f;
        std::vector<float> heights(kSamples * kSamples);
        for (int z = 0; z < kSamples; ++z)
            for (int x = 0; x < kSamples; ++x)
                heights[static_cast<std::size_t>(z * kSamples + x)] =
                    0.5f * std::sin(static_cast<float>(x) * 0.3f) * std::cos(static_cast<float>(z) * 0.2f);
        eng::SceneObject& terrain = scene.createObject("Terrain");
        terrain.placement().setPosition({-256.0f, 0.0f, -256.0f});
        terrain.addComponent<eng::HeightFieldCollider>().setHeights(kSamples, kSamples, kCell, heights);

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
            plane.addComponent<eng::BoxCollider>(Vec3(3.0f, 3.0f, 7.0f)).setTrigger(true);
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
    for (auto _ : state) level.engine.advance(eng::Time::kFixedStep);
    int entered = 0;
    for (const Pilot* p : level.pilots) entered += p->entered;
    state.counters["bodies"] = static_cast<double>(level.world->bodyCount());
    state.counters["colliders"] = static_cast<double>(level.world->colliderCount());
    state.counters["wheels"] = static_cast<double>(level.world->wheelCount());
    state.counters["trigger_enters"] = static_cast<double>(entered);
    state.SetLabel("per physics step");
}
BENCHMARK(BM_PhysicsStepElevenPlanes)->Unit(benchmark::kMicrosecond);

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
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_ElevenAltitudeRayCasts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
