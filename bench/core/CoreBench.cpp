// One engine step with 1,000 live components (each with a frame tick, a
// physics tick and a late tick doing a little placement work); world-pose
// reads at the end of a chain of parents, with the chain still and with its
// root moved before every read.
#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"

namespace {

class Busy : public eng::Component {
public:
    void onFrameTick() override { placement().rotate({0.0f, 1.0f, 0.0f}); }
    void onPhysicsTick() override { ++ticks; }
    void onLateTick() override { benchmark::DoNotOptimize(placement().position()); }
    int ticks = 0;
};

void BM_EngineStep1000Components(benchmark::State& state) {
    eng::EngineConfig config;
    config.clock = std::make_unique<eng::FakeClock>();
    eng::Engine engine(std::move(config));
    eng::Scene& scene = engine.scenes().createActiveScene("Bench");
    const int count = static_cast<int>(state.range(0));
    for (int i = 0; i < count / 2; ++i) {
        auto& root = scene.createObject("Root");
        root.addComponent<Busy>();
        root.createChild("Child").addComponent<Busy>();
    }
    engine.advance(0.0);
    for (auto _ : state) engine.advance(0.02);  // one physics tick per step
    state.counters["components"] = static_cast<double>(engine.liveComponentCount());
}
BENCHMARK(BM_EngineStep1000Components)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A chain of range(0) objects; range(1) 1 moves the root before each read.
void BM_LeafWorldRead(benchmark::State& state) {
    eng::EngineConfig config;
    config.clock = std::make_unique<eng::FakeClock>();
    eng::Engine engine(std::move(config));
    eng::Scene& scene = engine.scenes().createActiveScene("Bench");
    eng::SceneObject& root = scene.createObject("Root");
    eng::SceneObject* leaf = &root;
    for (int i = 1; i < state.range(0); ++i) {
        leaf = &leaf->createChild("Link");
        leaf->placement().setLocalPosition({0.0f, 0.0f, 1.0f});
        leaf->placement().setLocalEulerAngles({0.0f, 10.0f, 0.0f});
    }
    const bool moveRoot = state.range(1) != 0;
    float x = 0.0f;
    for (auto _ : state) {
        if (moveRoot) root.placement().setLocalPosition({x += 0.01f, 0.0f, 0.0f});
        benchmark::DoNotOptimize(leaf->placement().position());
        benchmark::DoNotOptimize(leaf->placement().rotation());
    }
}
BENCHMARK(BM_LeafWorldRead)->ArgsProduct({{1, 4, 8}, {0, 1}});

}  // namespace

BENCHMARK_MAIN();
