// What the ghost costs a frame: the Test Course in flight (the autoplay bot
// has boarded and taken off), each iteration one 1/60 s frame, with and
// without a ghost flying a kept run beside the player. Headless it is the
// game step alone (the ghost's late tick and its propeller); in a window
// (SDL's offscreen driver is enough) it adds the ghost's draw. The kept run
// is a straight climb from the plane's spawn, long enough never to end while
// timed. At the end it prints each pair's CPU time and the ghost's share
// (goal: under 2 %).
//
//   bench_ghost [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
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

constexpr int kFrames = 600;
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
    bool ghostFlying() {
        const eng::Scene* scene = engine.scenes().activeScene();
        const eng::SceneObject* holder = scene ? scene->find("Ghost Run") : nullptr;
        const auto* run = holder ? holder->getComponent<play::GhostRun>() : nullptr;
        return run && run->ghost() && run->ghost()->activeSelf();
    }

    testsupport::TempDir folder;
    eng::Engine engine;
    eng::Renderer* renderer = nullptr;
    std::unique_ptr<app::AutoplayBot> bot;
    std::string error;
    bool ready = false;
};

void BM_Frame(benchmark::State& state) {
    const bool ghost = state.range(0) != 0, windowed = state.range(1) != 0;
    Level level(ghost, windowed);
    if (!level.ready) {
        state.SkipWithError(("not set up: " + level.error).c_str());
        return;
    }
    for (auto _ : state) level.frame();
    state.counters["ghost_flying"] = level.ghostFlying() ? 1.0 : 0.0;
    if (level.renderer) state.counters["draws"] = level.renderer->stats().drawCalls;
}
BENCHMARK(BM_Frame)
    ->ArgNames({"ghost", "window"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Iterations(kFrames)
    ->Unit(benchmark::kMicrosecond);

// The usual table, then the ghost's share of each kind of frame.
class ShareReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
            // The fastest of the repetitions: the least disturbed by other work.
            const double t = run.GetAdjustedCPUTime();
            auto [it, fresh] = cpu_.try_emplace(run.run_name.args, t);
            if (!fresh) it->second = std::min(it->second, t);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* window : {"0", "1"}) {
            const std::string without = std::string("ghost:0/window:") + window, with = std::string("ghost:1/window:") + window;
            if (!cpu_.count(without) || !cpu_.count(with)) continue;
            const double a = cpu_[without], b = cpu_[with];
            std::printf("%s frame CPU: %.1f us without the ghost, %.1f us with it: ghost share %+.2f %% (goal < 2 %%)\n",
                        *window == '1' ? "windowed" : "headless", a, b, a > 0.0 ? (b - a) / a * 100.0 : 0.0);
        }
    }

private:
    std::map<std::string, double> cpu_;
};

}  // namespace

int main(int argc, char** argv) {
    eng::Log::setConsoleEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ShareReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
