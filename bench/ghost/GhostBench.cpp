// What the ghost costs a frame: the Test Course in flight (the autoplay bot
// has boarded and taken off) with a ghost flying a kept run, 1/60 s frames
// timed (thread CPU time) in alternating blocks with the ghost on and off.
// Headless it is the game step alone (the ghost's late tick and its
// propeller); in a window (SDL's offscreen driver is enough) it adds the
// ghost's draw. The kept run is the bot's own flight recorded beforehand a
// few metres to its side, so that the ghost is in view beside the player's
// plane, and long enough never to end while timed. Each case prints both frame costs
// and the ghost's share (goal: under 2 %).
//
//   bench_ghost [--benchmark_filter=window:0]
//
// CPU time in a window swings with the software rasteriser's work, so a
// second mode counts instead of timing: one level, the ghost on or off,
// flies the same frames as the bench untimed, with callgrind's
// instrumentation switched on for those frames alone. To keep a run under
// valgrind short, it draws only from take-off on (30 frames to warm up the
// driver, then the counted ones), each frame drawn by hand after its step.
//
//   valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes
//       bench_ghost --count --ghost=on|off [--frames=N] [--window=WxH | --headless] [--shot=FILE]
//
// It prints the player's pose after the last frame (exact, as hex floats), so
// two runs can prove they flew the same frames, and saves a screenshot of the
// frame after them with --shot. bench/ghost/count.sh runs it both ways.
#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <valgrind/callgrind.h>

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
#include "play/GameManager.h"
#include "play/GhostTrack.h"
#include "tests/support/TempDir.h"

namespace {

constexpr int kBlockFrames = 30;
// Headless: 500 s of game time; the player finishes on the way, the ghost
// flies on. Windowed: 20 s, each frame being drawn.
constexpr int kHeadlessBlocks = 500;
constexpr int kWindowedBlocks = 20;
constexpr const char* kScene = "Test Course";

struct Level {
    struct Setup {
        bool windowed = false;
        int width = 1280, height = 720;
        const play::GhostTrack* kept = nullptr;  // the run the ghost flies; none: no ghost
        play::GhostTrack* record = nullptr;      // samples the player's flight into it
        // Draws only the frames after take-off, by hand after each step: the
        // boarding frames, drawn, are most of a run under valgrind.
        bool drawnInFlight = false;
    };

    explicit Level(const Setup& setup)
        : engine(config(setup.windowed && !setup.drawnInFlight)), record(setup.record), handDrawn(setup.drawnInFlight) {
        if (setup.windowed && !openWindow(setup.width, setup.height)) return;
        engine.addSystem<eng::DataFolder>(eng::DataFolder::sourceFolder());
        engine.scenes().setBuildList(content::buildList(content::ContentLibrary::load(eng::DataFolder::sourceFolder())));
        app::addCoreSystems(engine);
        if (!keep(setup.kept)) return;
        engine.scenes().loadScene(kScene);
        engine.advance(app::HeadlessRunner::kFrameSeconds);
        start = engine.time().time();  // the level's first frame, where a kept run's time starts
        bot = std::make_unique<app::AutoplayBot>(engine, app::AutoplayBot::Strategy::Race);
        for (int i = 0; i < 60 * 120 && bot->phase() != app::AutoplayBot::Phase::Fly; ++i) frame();
        for (int i = 0; i < 120; ++i) frame();
        ready = bot->phase() == app::AutoplayBot::Phase::Fly;
        if (!ready) error = "the bot did not take off";
        drawing = handDrawn && renderer;
    }
    static eng::EngineConfig config(bool windowed) {
        eng::EngineConfig c;
        c.clock = std::make_unique<eng::FakeClock>();
        c.headless = !windowed;
        return c;
    }
    bool openWindow(int width, int height) {
        eng::WindowConfig wc;
        wc.title = "Skyrace ghost benchmark";
        wc.width = width;
        wc.height = height;
        wc.highDpi = false;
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
    // The ghost options, and the kept run where the ghost looks for it;
    // without one the level flies as a first run does, with nothing to show.
    bool keep(const play::GhostTrack* kept) {
        auto options = std::make_shared<play::GhostOptions>();
        options->folder = folder.path();
        options->contentHash = kept ? kept->contentHash : 0;
        options->record = false;
        engine.setService<play::GhostOptions>(options);
        return !kept || kept->save(play::GhostTrack::fileFor(folder.path(), kScene, 0), error);
    }
    void frame() {
        bot->beforeFrame();
        engine.advance(app::HeadlessRunner::kFrameSeconds);
        if (drawing) renderer->render();
        if (record) sample();
    }
    // As the ghost samples a run, but a few metres to the plane's left.
    void sample() {
        const play::GameManager* gm = play::GameManager::instance.get();
        const eng::SceneObject* plane = gm ? gm->PlaneObject.get() : nullptr;
        const double now = engine.time().time() - start;
        while (static_cast<double>(record->poses.size()) * play::GhostTrack::kSampleSeconds <= now) {
            play::GhostPose pose;
            if (plane && plane->activeInHierarchy()) {
                pose.rotation = plane->placement().rotation();
                pose.position = plane->placement().position() + pose.rotation * eng::Vec3{-8.0f, 1.0f, 0.0f};
                pose.visible = true;
            }
            record->poses.push_back(pose);
        }
        record->finishSeconds = now;
    }

    testsupport::TempDir folder;
    eng::Engine engine;
    play::GhostTrack* record = nullptr;
    eng::Renderer* renderer = nullptr;
    std::unique_ptr<app::AutoplayBot> bot;
    double start = 0.0;
    std::string error;
    bool ready = false;
    bool handDrawn = false;
    bool drawing = false;
};

// The run the ghost flies: the bot's own flight of the level beside it, so
// that the ghost stays in view next to the player's plane as a close earlier
// run does, long enough to outlast `frames` frames after take-off. The same
// bot on the same clock flies the same path headless as in a window. Flown
// before the measured level, with or without a ghost alike, so that both
// start from the same process state.
play::GhostTrack flownBeside(int frames, std::string& error) {
    play::GhostTrack track;
    track.contentHash = 1;
    Level first({.record = &track});
    for (int i = 0; first.ready && i < frames + 60; ++i) first.frame();
    if (!first.ready) error = "recording the run: " + first.error;
    return track;
}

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
    const auto blocks = static_cast<int>(state.max_iterations);
    std::string error;
    const play::GhostTrack kept = flownBeside(blocks * 2 * kBlockFrames, error);
    Level level({.windowed = windowed, .kept = &kept});
    const eng::Scene* scene = level.engine.scenes().activeScene();
    eng::SceneObject* holder = level.ready && scene ? scene->find("Ghost Run") : nullptr;
    auto* run = holder ? holder->getComponent<play::GhostRun>() : nullptr;
    if (!run || !run->ghost()) {
        state.SkipWithError(("no ghost flying: " + error + level.error).c_str());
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

const char* argument(int argc, char** argv, const char* name) {
    const std::size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0) return argv[i] + n;
    return nullptr;
}

bool flag(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0) return true;
    return false;
}

// The --count mode: 0 when the frames were flown (and the screenshot saved).
int count(int argc, char** argv) {
    const char* ghostArg = argument(argc, argv, "--ghost=");
    const std::string ghostName = ghostArg ? ghostArg : "";
    if (ghostName != "on" && ghostName != "off") {
        std::fprintf(stderr, "bench_ghost: --count wants --ghost=on or --ghost=off\n");
        return 2;
    }
    const bool ghost = ghostName == "on";
    int frames = 600;
    if (const char* f = argument(argc, argv, "--frames=")) {
        char* end = nullptr;
        const long n = std::strtol(f, &end, 10);
        if (end == f || *end != '\0' || n <= 0 || n > 1000000) {
            std::fprintf(stderr, "bench_ghost: --frames wants a count from 1 to 1000000, not '%s'\n", f);
            return 2;
        }
        frames = static_cast<int>(n);
    }
    const bool windowed = !flag(argc, argv, "--headless");
    int width = 1280, height = 720;
    if (const char* size = argument(argc, argv, "--window=")) {
        char tail = 0;
        if (std::sscanf(size, "%dx%d%c", &width, &height, &tail) != 2 || width <= 0 || height <= 0 || width > 8192 ||
            height > 8192) {
            std::fprintf(stderr, "bench_ghost: --window wants WIDTHxHEIGHT, not '%s'\n", size);
            return 2;
        }
    }
    const char* shot = argument(argc, argv, "--shot=");
    if (shot && !windowed) {
        std::fprintf(stderr, "bench_ghost: --shot needs a window\n");
        return 2;
    }

    // Flown both ways, so that the two levels start from the same state.
    std::string error;
    constexpr int kWarmFrames = 30;  // the first frames drawn build the driver's shaders and buffers
    const play::GhostTrack kept = flownBeside(kWarmFrames + frames + 1, error);
    if (!error.empty()) {
        std::fprintf(stderr, "bench_ghost: %s\n", error.c_str());
        return 1;
    }
    Level level({.windowed = windowed,
                 .width = width,
                 .height = height,
                 .kept = ghost ? &kept : nullptr,
                 .drawnInFlight = true});
    const eng::Scene* scene = level.engine.scenes().activeScene();
    eng::SceneObject* holder = level.ready && scene ? scene->find("Ghost Run") : nullptr;
    auto* run = holder ? holder->getComponent<play::GhostRun>() : nullptr;
    if (!run || (run->ghost() != nullptr) != ghost) {
        std::fprintf(stderr, "bench_ghost: the level did not start as asked (ghost %s): %s\n", ghostName.c_str(),
                     level.error.empty() ? "no ghost component or plane" : level.error.c_str());
        return 1;
    }

    for (int i = 0; i < kWarmFrames; ++i) level.frame();
    const double start = cpuSeconds();
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) level.frame();
    CALLGRIND_STOP_INSTRUMENTATION;
    const double spent = cpuSeconds() - start;

    const play::GameManager* gm = play::GameManager::instance.get();
    const eng::SceneObject* plane = gm ? gm->PlaneObject.get() : nullptr;
    if (!plane) {
        std::fprintf(stderr, "bench_ghost: no player plane after the frames\n");
        return 1;
    }
    const eng::Vec3 p = plane->placement().position();
    const eng::Quat q = plane->placement().rotation();
    std::printf("count ghost=%s frames=%d %s: main thread %.3f ms a frame, %d draw calls\n", ghostName.c_str(), frames,
                windowed ? (std::to_string(width) + "x" + std::to_string(height)).c_str() : "headless",
                spent * 1000.0 / frames, level.renderer ? level.renderer->stats().drawCalls : 0);
    std::printf("player after the frames: %a %a %a  %a %a %a %a%s\n", p.x, p.y, p.z, q.w, q.x, q.y, q.z,
                level.bot->finished() ? " (the run ended inside the frames)" : "");
    if (shot) {
        bool saved = false;
        level.renderer->requestScreenshot(shot, [&saved](bool ok) { saved = ok; });
        level.frame();
        std::printf("%s %s\n", shot, saved ? "saved" : "NOT saved");
        if (!saved) return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    eng::Log::setConsoleEnabled(false);
    if (flag(argc, argv, "--count")) return count(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
