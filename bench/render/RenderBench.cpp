// Frame time of the demo scene in the windowed build: each iteration steps
// the engine one 1/60 s frame on a fake clock and renders it (vsync off), so
// the CPU time is the main thread's cost of a frame (game step, scene walk,
// draw submission and the swap) and the "fps" counter the frames per second
// the GL driver (Mesa llvmpipe under Xvfb here) delivers. Also the headless
// work the renderer leans on: building the terrain mesh and the particle
// simulation, and the demo stepped headless (the game's share of a frame).
//
//   xvfb-run -a -s "-screen 0 1280x720x24" bench_render
//   bench_render --screenshot=FILE [--width=W --height=H]   writes one frame of the demo
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "content/demo/DemoScene.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace {

// A window, a renderer and the demo scene on a fake clock.
struct DemoWindow {
    std::unique_ptr<eng::Engine> engine;
    eng::Renderer* renderer = nullptr;
    std::string error;

    DemoWindow(int width, int height, int msaa) {
        eng::EngineConfig config;
        config.clock = std::make_unique<eng::FakeClock>();
        config.headless = false;
        engine = std::make_unique<eng::Engine>(std::move(config));
        eng::WindowConfig wc;
        wc.title = "Skyrace render benchmark";
        wc.width = width;
        wc.height = height;
        wc.vsync = false;
        wc.msaaSamples = msaa;
        wc.requireDisplay = false;  // SDL's offscreen driver is fine for timing
        auto window = eng::Window::open(*engine, wc, &error);
        if (!window) return;
        auto& w = engine->addSystem<eng::Window>(std::move(*window));
        auto made = eng::Renderer::create(*engine, w, &error);
        if (!made) return;
        renderer = &engine->addSystem<eng::Renderer>(std::move(*made));
        content::buildDemoScene(engine->scenes().createActiveScene("Demo"));
        engine->run(3, 1.0 / 60.0);  // uploads done before timing
    }
};

void BM_DemoFrame(benchmark::State& state) {
    eng::Log::setConsoleEnabled(false);
    DemoWindow demo(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                    static_cast<int>(state.range(2)));
    if (!demo.renderer) {
        state.SkipWithError(("no window: " + demo.error).c_str());
        return;
    }
    for (auto _ : state) demo.engine->advance(1.0 / 60.0);
    const eng::RenderStats& s = demo.renderer->stats();
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["draws"] = s.drawCalls;
    state.counters["triangles"] = static_cast<double>(s.triangles);
    state.counters["culled"] = s.meshesCulled;
}
BENCHMARK(BM_DemoFrame)
    ->ArgNames({"w", "h", "msaa"})
    ->Args({640, 360, 0})
    ->Args({1280, 720, 0})
    ->Args({1280, 720, 4})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The same scene stepped headless: the game's share of a frame, without drawing.
void BM_DemoStepHeadless(benchmark::State& state) {
    eng::Log::setConsoleEnabled(false);
    eng::EngineConfig config;
    config.clock = std::make_unique<eng::FakeClock>();
    eng::Engine engine(std::move(config));
    content::buildDemoScene(engine.scenes().createActiveScene("Demo"));
    engine.run(3, 1.0 / 60.0);
    for (auto _ : state) engine.advance(1.0 / 60.0);
}
BENCHMARK(BM_DemoStepHeadless)->Unit(benchmark::kMicrosecond);

void BM_TerrainMesh(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    eng::HeightField f(n, n, 10.0f);
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) f.at(x, z) = static_cast<float>((x * 31 + z * 17) % 23);
    for (auto _ : state) benchmark::DoNotOptimize(eng::MeshFactory::terrain(f));
    state.counters["triangles"] = 2.0 * (n - 1) * (n - 1);
}
BENCHMARK(BM_TerrainMesh)->Arg(65)->Arg(161)->Unit(benchmark::kMillisecond);

void BM_ParticleSimulation(benchmark::State& state) {
    eng::EngineConfig config;
    config.clock = std::make_unique<eng::FakeClock>();
    eng::Engine engine(std::move(config));
    auto& scene = engine.scenes().createActiveScene("Particles");
    eng::ParticleSettings s;
    s.emissionRate = static_cast<float>(state.range(0));
    s.lifetime = 2.0f;
    s.maxParticles = 100000;
    auto& ps = scene.createObject("Emitter").addComponent<eng::ParticleSystem>(s);
    ps.play();
    for (int i = 0; i < 150; ++i) ps.simulate(1.0f / 60.0f);  // steady state
    for (auto _ : state) ps.simulate(1.0f / 60.0f);
    state.counters["alive"] = static_cast<double>(ps.aliveCount());
}
BENCHMARK(BM_ParticleSimulation)->Arg(500)->Arg(5000);

// --screenshot=FILE: draw the demo once and save it, instead of timing.
std::optional<int> screenshotMode(int argc, char** argv) {
    std::string path;
    int width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a.rfind("--screenshot=", 0) == 0) path = a.substr(13);
        if (a.rfind("--width=", 0) == 0) width = std::stoi(a.substr(8));
        if (a.rfind("--height=", 0) == 0) height = std::stoi(a.substr(9));
    }
    if (path.empty()) return std::nullopt;
    DemoWindow demo(width, height, 4);
    if (!demo.renderer) {
        std::cerr << "bench_render: no window: " << demo.error << "\n";
        return 1;
    }
    demo.engine->run(57, 1.0 / 60.0);
    bool ok = false;
    demo.renderer->requestScreenshot(path, [&ok](bool saved) { ok = saved; });
    demo.engine->advance(1.0 / 60.0);
    std::cout << (ok ? "saved " : "failed to save ") << path << "\n";
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (auto code = screenshotMode(argc, argv)) return *code;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
