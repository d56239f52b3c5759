// What the ghost costs a frame: the Test Course in flight (the autoplay bot
// has boarded and taken off) with a ghost flying a kept run, 1/60 s frames
// timed (thread CPU time) in alternating blocks with the ghost on and off.
// Headless it is the game step alone (the ghost's late tick and its
// propeller); in a window (SDL's offscreen driver is enough) it adds the
// ghost's draw. The kept run is a straight climb from the plane's spawn,
// long enough never to end while timed. Each case prints both frame costs
// and the ghost's share (goal: under 2 %).
//
//   bench_ghost [--benchmark_filter=window:0]
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/EngineSetup.h"
#include "app/HeadlessRunner.h"
#include "content/BuildList.h"
#include "content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DataFolder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "play/GhostOptions.h"
#include "play/GhostRun.h"
#include "play/GhostTrack.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kBlockFrames = 30;
// Headless: 500 s of game time; the player finishes on the way, the ghost
// (a 600 s climb) flies on. Windowed: 20 s, each frame being drawn.
constexpr int kHeadlessBlocks = 500;
constexpr int kWindowedBlocks = 20;
constexpr const char* kScene = "Test Course";

struct Level {
    Level(bool ghost, bool windowed) : engine(config(windowed)) {
        if (windowed && !openWindow()) return;
        engine.addSystem<eng::DataFolder>(eng::DataFolder::sourceFolder());
        engine.scenes().setBuildList(content::buildList(content::ContentLibrary::load(eng::DataFolder::sourceFolder())));
        app::addCoreSystems(engine);
        if (ghost) keepStraightClimb();
        engine.scenes().loadScene(kScene);
        engine.advance(app::HeadlessRunner::kFrameSeconds);
        bot = std::make_unique<app::AutoplayBot>(engine, app::AutoplayBot::Strategy::Race);
        for (int i = 0; i < 60 * 120 && bot->phase() != app::AutoplayBot::Phase::Fly; ++i) frame();
        for (int i = 0; i < 120; ++i) frame();
        ready = true;
    }
    static eng::EngineConfig config(bool windowed) {
        eng::EngineConfig c;
        c.clock = std::make_unique<eng::FakeClock>();
        c.headless = !windowed;
        return c;
    }
    bool openWindow() {
        eng::WindowConfig wc;
        wc.title = "Skyrace ghost benchmark";
        wc.vsync = false;
        wc.requireDisplay = false;
        auto window = eng::Window::open(engine, wc, &error);
        if (!window) return false;
        auto& w = engine.addSystem<eng::Window>(std::move(*window));
        auto made = eng::Renderer::create(engine, w, &error);
        if (!made) return false;
        renderer = &engine.addSystem<eng::Renderer>(std::move(*made));
        return true;
    }
    // A kept run for the level, found where the ghost looks for it.
    void keepStraightClimb() {
        auto options = std::make_shared<play::GhostOptions>();
        options->folder = folder.path();
        options->contentHash = 1;
        options->record = false;
        engine.setService<play::GhostOptions>(options);
        play::GhostTrack track;
        track.contentHash = 1;
        track.finishSeconds = 600.0;
        for (double t = 0.0; t <= track.finishSeconds; t += play::GhostTrack::kSampleSeconds) {
            const float s = static_cast<float>(t);
            track.poses.push_back({{6.0f, 1.0f + 0.2f * s, 40.0f * s}, {1.0f, 0.0f, 0.0f, 0.0f}, true});
        }
        std::string why;
        if (!track.save(play::GhostTrack::fileFor(folder.path(), kScene, 0), why)) error = why;
    }
    void frame() {
        bot->beforeFrame();
        engine.advance(app::HeadlessRunner::kFrameSeconds);
    }

    testsupport::TempDir folder;
    eng::Engine engine;
    eng::Renderer* renderer = nullptr;
    std::unique_ptr<app::AutoplayBot> bot;
    std::string error;
    bool ready = false;
};

// The thread's CPU time, which the other programs on a shared machine do not add to.
double cpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// One level, its frames timed in alternating blocks with the ghost flying
// and with it switched off (its component disabled, its plane inactive), so
// both halves see the same flight and the same machine.
void BM_GhostShare(benchmark::State& state) {
    const bool windowed = state.range(0) != 0;
    Level level(true, windowed);
    const eng::Scene* scene = level.engine.scenes().activeScene();
    eng::SceneObject* holder = level.ready && scene ? scene->find("Ghost Run") : nullptr;
    auto* run = holder ? holder->getComponent<play::GhostRun>() : nullptr;
    if (!run || !run->ghost()) {
        state.SkipWithError(("no ghost flying: " + level.error).c_str());
        return;
    }
    double with = 0.0, without = 0.0;
    int frames = 0;
    for (auto _ : state) {
        for (const bool ghost : {true, false}) {
            run->setEnabled(ghost);
            if (!ghost) run->ghost()->setActive(false);
            const double start = cpuSeconds();
            for (int i = 0; i < kBlockFrames; ++i) level.frame();
            (ghost ? with : without) += cpuSeconds() - start;
        }
        frames += kBlockFrames;
    }
    state.counters["us_with"] = with / frames * 1e6;
    state.counters["us_without"] = without / frames * 1e6;
    state.counters["ghost_share_pct"] = without > 0.0 ? (with - without) / without * 100.0 : 0.0;
    std::printf("%s frame CPU: %.2f us without the ghost, %.2f us with it: ghost share %+.2f %% (goal < 2 %%)\n",
                windowed ? "windowed" : "headless", without / frames * 1e6, with / frames * 1e6,
                without > 0.0 ? (with - without) / without * 100.0 : 0.0);
    if (level.renderer) state.counters["draws"] = level.renderer->stats().drawCalls;
}
BENCHMARK(BM_GhostShare)->ArgName("window")->Arg(0)->Iterations(kHeadlessBlocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GhostShare)->ArgName("window")->Arg(1)->Iterations(kWindowedBlocks)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    eng::Log::setConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
