// Frame cost of the Test Course in flight with 0, 2, 8 and 32 AI planes, in
// the headless engine the game runs (core systems, null audio, the build
// list): the level is loaded, its AI plane list widened to N (the course's
// two opponents in turn, in rows on the runway), and the autoplay bot taps,
// walks, boards and takes off; then every iteration is one 1/60 s frame of
// flight, a fixed number of them so the run never reaches the finish. At the
// end it prints the cost per added plane at 2 and at 32 planes and their
// ratio.
//
// The cost per added plane at 2 is the difference of two frame times of a
// few microseconds, which the machine's load moves by as much. The figure
// that does not drift is an instruction count: `bench_level --count=N
// [--frames=F]` flies F frames (default 300) with N AI planes and nothing
// else, for callgrind with instrumentation switched on for those frames
// only; bench/level/count.sh runs it for 0, 2, 8 and 32 planes.
#include <benchmark/benchmark.h>

#include <valgrind/callgrind.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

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
#include "play/GameManager.h"

namespace {

constexpr int kFlightFrames = 900;

struct Level {
    explicit Level(int aiPlanes) : engine(config()) {
        engine.addSystem<eng::DataFolder>(eng::DataFolder::sourceFolder());
        engine.scenes().setBuildList(content::buildList(content::ContentLibrary::load(eng::DataFolder::sourceFolder())));
        app::addCoreSystems(engine);
        engine.scenes().loadScene("Test Course");
        engine.advance(app::HeadlessRunner::kFrameSeconds);
        widen(aiPlanes);
        bot = std::make_unique<app::AutoplayBot>(engine, app::AutoplayBot::Strategy::Race);
        for (int i = 0; i < 60 * 120 && bot->phase() != app::AutoplayBot::Phase::Fly; ++i) frame();
        for (int i = 0; i < 120; ++i) frame();  // the AI planes get their power and roll
    }
    static eng::EngineConfig config() {
        eng::EngineConfig c;
        c.clock = std::make_unique<eng::FakeClock>();
        return c;
    }
    void widen(int n) {
        play::GameManager* gm = play::GameManager::instance.get();
        if (!gm || gm->AIPlanes.empty()) return;
        const auto templates = gm->AIPlanes;
        std::vector<eng::Vec3> bases;
        for (const auto& spawn : gm->AISpownPosition)
            if (spawn) bases.push_back(spawn->placement().position());
        if (bases.empty()) return;
        gm->AIPlanes.clear();
        gm->AISpownPosition.clear();
        for (int i = 0; i < n; ++i) {
            const eng::Vec3 base = bases[static_cast<std::size_t>(i) % bases.size()];
            const int row = i / 2;
            eng::SceneObject& spawn = engine.scenes().activeScene()->createObject("AI Spawn " + std::to_string(i + 1));
            spawn.placement().setPosition(base + eng::Vec3(base.x > 0 ? -7.0f * (row % 3) : 7.0f * (row % 3), 0.0f,
                                                           30.0f * static_cast<float>(row)));
            gm->AIPlanes.push_back(templates[static_cast<std::size_t>(i) % templates.size()]);
            gm->AISpownPosition.emplace_back(&spawn);
        }
    }
    void frame() {
        bot->beforeFrame();
        engine.advance(app::HeadlessRunner::kFrameSeconds);
    }

    eng::Engine engine;
    std::unique_ptr<app::AutoplayBot> bot;
};

void BM_FlightFrame(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    for (auto _ : state) level.frame();
    const play::GameManager* gm = play::GameManager::instance.get();
    state.counters["ai_planes"] = gm ? static_cast<double>(gm->AiPlanesList.size()) : 0.0;
    state.counters["realtime_x"] = benchmark::Counter(app::HeadlessRunner::kFrameSeconds * static_cast<double>(state.iterations()),
                                                      benchmark::Counter::kIsRate);
    state.counters["still_flying"] = level.bot->finished() ? 0.0 : 1.0;
}
BENCHMARK(BM_FlightFrame)->Arg(0)->Arg(2)->Arg(8)->Arg(32)->Iterations(kFlightFrames)->Unit(benchmark::kMicrosecond);

// The usual table, then the cost per added AI plane at 2 and at 32.
class ScalingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            // The fastest of the repetitions: the least disturbed by other work.
            const double t = run.GetAdjustedRealTime() * 1e-6;  // microseconds
            auto [it, fresh] = frameSeconds_.try_emplace(std::stoi(run.run_name.args), t);
            if (!fresh) it->second = std::min(it->second, t);
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (!frameSeconds_.count(0) || !frameSeconds_.count(2) || !frameSeconds_.count(32)) return;
        const double base = frameSeconds_[0];
        std::printf("AI planes  frame us  real-time x\n");
        for (const auto& [n, s] : frameSeconds_)
            std::printf("%9d  %8.1f  %11.0f\n", n, s * 1e6, app::HeadlessRunner::kFrameSeconds / s);
        const double at2 = (frameSeconds_[2] - base) / 2.0, at32 = (frameSeconds_[32] - base) / 32.0;
        std::printf("cost per added plane: at 2 %.2f us, at 32 %.2f us: ratio %.2f\n", at2 * 1e6, at32 * 1e6,
                    at2 > 0.0 ? at32 / at2 : 0.0);
    }

private:
    std::map<int, double> frameSeconds_;
};

// The --count mode: 0 when the frames were flown.
int count(int argc, char** argv) {
    int planes = -1, frames = 300;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--count=", 8) == 0) planes = std::atoi(argv[i] + 8);
        if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::atoi(argv[i] + 9);
    }
    if (planes < 0 || planes > 256 || frames < 1 || frames > 100000) {
        std::fprintf(stderr, "bench_level: --count wants 0 to 256 planes and --frames 1 to 100000\n");
        return 1;
    }
    Level level(planes);
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) level.frame();
    CALLGRIND_STOP_INSTRUMENTATION;
    const play::GameManager* gm = play::GameManager::instance.get();
    const std::size_t flying = gm ? gm->AiPlanesList.size() : 0;
    std::printf("count planes=%d frames=%d ai_planes=%zu still_flying=%d\n", planes, frames, flying,
                level.bot->finished() ? 0 : 1);
    return flying == static_cast<std::size_t>(planes) && !level.bot->finished() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    eng::Log::setConsoleEnabled(false);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--count=", 8) == 0) return count(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    ScalingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
