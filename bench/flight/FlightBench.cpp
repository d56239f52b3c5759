// The cost of one Move call, next to the cost of the one ray cast Move makes
// (the same plane, origin, direction and layer mask), so the pipeline's own
// cost shows as the ratio printed at the end. The plane is the flight tests'
// test plane (mass 1, drag 0.15, angular drag 0.2, three boxes, three wheels)
// in flight 150 units above a flat terrain collider; Move is called directly
// (outside a physics tick, dt is the last frame time of 0.02 s).
//
// The printed ratio is of CPU times, which drift on a shared machine. The
// figure that does not drift is the ratio of instructions per call under
// callgrind: run this program under `valgrind --tool=callgrind`, then take
// the inclusive cost of AeroplaneController::Move over its calls from BM_Move
// and that of PhysicsWorld::raycast over its calls from Move
// (`callgrind_annotate --tree=caller --inclusive=yes`).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "flight/AeroplaneController.h"

namespace {

struct BenchWorld {
    BenchWorld() : engine(config()) {
        physics = &engine.addSystem<eng::PhysicsWorld>();
        eng::Scene& scene = engine.scenes().createActiveScene("Bench");
        eng::SceneObject& ground = scene.createObject("Runway");
        ground.placement().setPosition({-10000.0f, 0.0f, -10000.0f});
        ground.addComponent<eng::HeightFieldCollider>().setHeights(21, 21, 1000.0f, std::vector<float>(21 * 21, 0.0f));

        eng::SceneObject& plane = scene.createObject("Plane");
        plane.placement().setPosition({0.0f, 150.0f, 0.0f});
        body = &plane.addComponent<eng::RigidBody>();
        body->setDrag(0.15f);
        body->setAngularDrag(0.2f);
        plane.addComponent<eng::BoxCollider>(eng::Vec3(0.6f, 0.6f, 4.0f));
        plane.addComponent<eng::BoxCollider>(eng::Vec3(6.0f, 0.1f, 1.0f));
        plane.addComponent<eng::BoxCollider>(eng::Vec3(2.0f, 0.1f, 0.6f)).setCenter({0.0f, 0.0f, -1.8f});
        eng::SceneObject& wheels = plane.createChild("Wheels");
        for (eng::Vec3 mount : {eng::Vec3(0, -0.55f, 1.4f), eng::Vec3(1, -0.55f, -0.4f), eng::Vec3(-1, -0.55f, -0.4f)}) {
            eng::SceneObject& w = wheels.createChild("Wheel");
            w.placement().setLocalPosition(mount);
            w.addComponent<eng::WheelCollider>().setRadius(0.4f);
        }
        controller = &plane.addComponent<flight::AeroplaneController>();
        body->setVelocity({0.0f, 0.0f, 100.0f});
        engine.advance(0.02);  // first frames, one physics step; dt = 0.02 from here on
    }
    static eng::EngineConfig config() {
        eng::EngineConfig c;
        c.clock = std::make_unique<eng::FakeClock>();
        return c;
    }

    eng::Engine engine;
    eng::PhysicsWorld* physics = nullptr;
    eng::RigidBody* body = nullptr;
    flight::AeroplaneController* controller = nullptr;
};

void BM_Move(benchmark::State& state) {
    BenchWorld world;
    for (auto _ : state) {
        world.controller->Move(0.1f, -0.05f, 0.02f, 1.0f, false);
        benchmark::DoNotOptimize(world.controller->Altitude());
    }
}
BENCHMARK(BM_Move);

void BM_AltitudeRayCastAlone(benchmark::State& state) {
    BenchWorld world;
    const eng::Vec3 down(0.0f, -1.0f, 0.0f);
    for (auto _ : state) {
        eng::RayHit hit;
        const eng::Vec3 origin = world.body->position() - 10.0f * eng::Vec3(0.0f, 1.0f, 0.0f);
        bool found = world.physics->raycast(origin, down, eng::kUnlimited, hit, eng::kDefaultRaycastLayers,
                                            eng::TriggerQuery::UseGlobal);
        benchmark::DoNotOptimize(found);
        benchmark::DoNotOptimize(hit.distance);
    }
}
BENCHMARK(BM_AltitudeRayCastAlone);

// Prints the usual table, then Move's time over the bare ray cast's.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            // CPU time, and the fastest of the repetitions: the least disturbed
            // by other work (on a loaded machine wall time counts the waits).
            const double t = run.GetAdjustedCPUTime();
            auto [it, fresh] = perCall_.try_emplace(run.run_name.function_name, t);
            if (!fresh) it->second = std::min(it->second, t);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto move = perCall_.find("BM_Move");
        auto ray = perCall_.find("BM_AltitudeRayCastAlone");
        if (move != perCall_.end() && ray != perCall_.end() && ray->second > 0.0)
            std::printf("Move per call %.1f ns, its ray cast alone %.1f ns: Move / ray cast = %.2f\n", move->second,
                        ray->second, move->second / ray->second);
    }

private:
    std::map<std::string, double> perCall_;
};

}  // namespace

int main(int argc, char** argv) {
    eng::Log::setConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
