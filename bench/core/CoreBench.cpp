// One engine step with 1,000 live components (each with a frame tick, a
// physics tick and a late tick doing a little placement work).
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

}  // namespace

BENCHMARK_MAIN();
