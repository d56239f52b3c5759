// The game's own main-thread CPU in the windowed build: the Test Course in
// the window the game opens (1280x720, its renderer, the desktop ad networks
// and analytics, the ad overlay), the autoplay bot tapping, walking,
// boarding and taking off, then 1,800 frames of flight measured (and as many
// again with the GL calls timed, interleaved). The figure
// is the main thread's CPU time less the time spent inside GL calls and the
// buffer swap (the driver's share: Mesa llvmpipe under Xvfb does its
// vertex work on the calling thread), per frame, as a share of a 60 Hz
// frame. A fake clock steps 1/60 s a frame, so every run flies the same path.
//
//   xvfb-run -a -s "-screen 0 1280x720x24" windowed_cpu [--frames=N]
//
// With --shots=PREFIX it measures nothing: the bot plays --strategy=NAME
// (default race) on the same fixed clock and a screenshot PREFIX-T.png is
// saved at each game time T given by --at=T1,T2,... (seconds from the start),
// so the screens a run passes through can be looked at frame-exactly;
// --nitro-at=T holds the nitro button from game time T on.
//
// With --untimed it flies the N frames with no GL timing at all and prints
// only the main thread's time: run under
//   valgrind --tool=callgrind --instr-atstart=no --separate-threads=yes
// it counts the instructions of those frames alone (instrumentation is
// switched on for them only), a figure that does not drift on a shared
// machine. --window=WxH resizes the window first (e.g. 320x180: the same
// scene, UI and draw calls with a sixteenth of the pixels for the software
// rasteriser, so that the run under valgrind takes minutes, not hours).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <valgrind/callgrind.h>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "app/OutsideServices.h"
#include "app/WindowedRunner.h"
#include "content/BuildList.h"
#include "content/ContentLibrary.h"
#include "content/StartSceneBuilder.h"
#include "content/game/TestCourseHud.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataFolder.h"
#include "engine/render/GlApi.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/PointerEvent.h"
#include "flight/NosScript.h"
#include "meta/GameCurrency.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

std::string argument(int argc, char** argv, const char* name) {
    const std::size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], name, n) == 0) return argv[i] + n;
    return {};
}

// Plays the strategy and saves the screenshots; 0 when all were saved.
// Holds the HUD's nitro button from then on (the charges were stocked
// before the plane's gauge read them).
void holdNitro(eng::Engine& engine) {
    eng::Scene* scene = engine.scenes().activeScene();
    eng::SceneObject* button = scene ? scene->find(content::game::kNitroButtonName) : nullptr;
    auto* nos = button ? button->getComponent<flight::NosScript>() : nullptr;
    if (!nos) {
        std::fprintf(stderr, "windowed_cpu: no nitro button to hold\n");
        return;
    }
    nos->OnPointerDown(eng::PointerEvent{});
}

int shoot(eng::Engine& engine, const std::string& prefix, const std::string& strategy, const std::string& times,
          double nitroAt) {
    app::AutoplayBot bot(engine, app::AutoplayBot::strategyNamed(strategy.empty() ? "race" : strategy));
    std::vector<double> at;
    for (std::size_t from = 0; from < times.size();) {
        const std::size_t comma = std::min(times.find(',', from), times.size());
        at.push_back(std::atof(times.substr(from, comma - from).c_str()));
        from = comma + 1;
    }
    std::sort(at.begin(), at.end());
    if (nitroAt > 0.0) {
        // Two charges in stock before the plane (and its gauge) comes to life.
        meta::GameCurrency::AddNOs();
        meta::GameCurrency::AddNOs();
    }
    auto* renderer = engine.system<eng::Renderer>();
    int failed = 0;
    double now = 0.0;
    for (double t : at) {
        for (; now < t; now += kFrameSeconds) {
            if (nitroAt > 0.0 && now >= nitroAt) {
                holdNitro(engine);
                nitroAt = 0.0;
            }
            bot.beforeFrame();
            engine.advance(kFrameSeconds);
        }
        char name[64];
        std::snprintf(name, sizeof name, "-%.1f.png", t);
        const std::string path = prefix + name;
        bool saved = false;
        renderer->requestScreenshot(path, [&saved](bool ok) { saved = ok; });
        engine.advance(kFrameSeconds);
        now += kFrameSeconds;
        std::printf("%s %s\n", path.c_str(), saved ? "saved" : "NOT saved");
        failed += saved ? 0 : 1;
    }
    return failed;
}

int framesFrom(int argc, char** argv) {
    int frames = 1800;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::atoi(argv[i] + 9);
    return frames > 0 ? frames : 1800;
}

double flyUntimed(eng::Engine& engine, app::AutoplayBot& bot, int frames) {
    const double start = eng::GlCallTimer::threadSeconds();
    CALLGRIND_START_INSTRUMENTATION;
    for (int i = 0; i < frames; ++i) {
        bot.beforeFrame();
        engine.advance(kFrameSeconds);
    }
    CALLGRIND_STOP_INSTRUMENTATION;
    return eng::GlCallTimer::threadSeconds() - start;
}

}  // namespace

int main(int argc, char** argv) {
    const int measured = framesFrom(argc, argv);
    eng::Log::setConsoleEnabled(false);
    char dataTemplate[] = "/tmp/skyrace-windowed-XXXXXX";
    if (!mkdtemp(dataTemplate)) {
        std::perror("windowed_cpu: data folder");
        return 1;
    }
    app::Options options;
    options.autoplay = true;
    options.dataDir = dataTemplate;

    eng::EngineConfig config;
    config.clock = std::make_unique<eng::FakeClock>();
    config.headless = false;
    eng::Engine engine(std::move(config));
    engine.addSystem<eng::DataFolder>(eng::DataFolder::sourceFolder());
    const auto library = content::ContentLibrary::load(eng::DataFolder::sourceFolder());
    std::vector<eng::SceneEntry> entries = content::buildList(library);
    // As the game started with --scene: the start scene's loader comes with
    // the first scene, so that a reload shows the loading panel.
    for (eng::SceneEntry& e : entries) {
        if (e.name != "Test Course") continue;
        e.build = [build = std::move(e.build), library](eng::Scene& scene) {
            build(scene);
            content::StartSceneBuilder::addSceneLoader(scene, *library);
        };
    }
    engine.scenes().setBuildList(std::move(entries));
    std::string error;
    if (!app::WindowedRunner::attach(engine, error)) {
        std::fprintf(stderr, "windowed_cpu: no window: %s\n", error.c_str());
        return 1;
    }
    if (const std::string size = argument(argc, argv, "--window="); !size.empty()) {
        int w = 0, h = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &w, &h) != 2 || w <= 0 || h <= 0) {
            std::fprintf(stderr, "windowed_cpu: --window wants WIDTHxHEIGHT, not '%s'\n", size.c_str());
            return 1;
        }
        eng::Window& window = *engine.system<eng::Window>();
        SDL_SetWindowSize(window.sdlWindow(), w, h);
        for (int i = 0; i < 200 && window.drawableWidth() != w; ++i) {
            SDL_Delay(5);
            window.pollEvents();
        }
    }
    app::addCoreSystems(engine);
    app::OutsideServices::install(engine, app::OutsideServices::settingsFrom(options, dataTemplate));
    engine.scenes().loadScene("Test Course");
    if (const std::string prefix = argument(argc, argv, "--shots="); !prefix.empty())
        return shoot(engine, prefix, argument(argc, argv, "--strategy="), argument(argc, argv, "--at="),
                     std::atof(argument(argc, argv, "--nitro-at=").c_str())) == 0
                   ? 0
                   : 1;
    app::AutoplayBot bot(engine, app::AutoplayBot::Strategy::Race);

    int frames = 0;
    while (bot.phase() != app::AutoplayBot::Phase::Fly && frames < 60 * 120) {
        bot.beforeFrame();
        engine.advance(kFrameSeconds);
        ++frames;
    }
    if (bot.phase() != app::AutoplayBot::Phase::Fly) {
        std::fprintf(stderr, "windowed_cpu: the bot did not reach the flight phase\n");
        return 1;
    }
    for (int i = 0; i < 120; ++i) {  // into steady flight
        bot.beforeFrame();
        engine.advance(kFrameSeconds);
    }

    if (std::any_of(argv + 1, argv + argc, [](const char* a) { return std::strcmp(a, "--untimed") == 0; })) {
        const double seconds = flyUntimed(engine, bot, measured);
        std::printf("frames %d untimed: main thread %.3f ms a frame\n", measured, seconds * 1000.0 / measured);
        std::error_code ec;
        std::filesystem::remove_all(dataTemplate, ec);
        return 0;
    }

    // The timer reads the thread's clock (a system call) twice a call, which
    // costs more than many GL calls themselves. So frames alternate: odd ones
    // untimed give the main thread's true cost (own + GL), even ones timed
    // give the GL time, from which the timer's share inside its spans is
    // taken off. That share, as a fraction of the timer's whole cost, comes
    // from empty timed calls; the whole cost in place is timed minus untimed.
    double insideShare = 0.0;
    {
        eng::GlCallTimer empty;
        constexpr int kCalls = 20000;
        const double begin = eng::GlCallTimer::threadSeconds();
        for (int i = 0; i < kCalls; ++i) empty.measure([] {});
        const double whole = eng::GlCallTimer::threadSeconds() - begin;
        insideShare = whole > 0.0 ? empty.seconds() / whole : 0.0;
    }

    eng::GlCallTimer timer;
    eng::GlContext& context = *engine.system<eng::Window>()->context();
    double timedFrames = 0.0, untimedFrames = 0.0;
    int timedCount = 0, untimedCount = 0;
    for (int i = 0; i < 2 * measured; ++i) {
        const bool timed = i % 2 == 0;
        context.setCallTimer(timed ? &timer : nullptr);
        const double start = eng::GlCallTimer::threadSeconds();
        bot.beforeFrame();
        engine.advance(kFrameSeconds);
        const double spent = eng::GlCallTimer::threadSeconds() - start;
        (timed ? timedFrames : untimedFrames) += spent;
        ++(timed ? timedCount : untimedCount);
    }
    context.setCallTimer(nullptr);

    const double frameMs = 1000.0 / 60.0;
    const double untimedMs = untimedFrames * 1000.0 / untimedCount;
    const double timedMs = timedFrames * 1000.0 / timedCount;
    const double timerMs = std::max(0.0, timedMs - untimedMs);
    const double glMs = timer.seconds() * 1000.0 / timedCount - insideShare * timerMs;
    const double ownMs = untimedMs - glMs;
    std::printf("frames %d + %d: main thread %.3f ms a frame, inside GL %.3f ms (%.0f calls a frame; timing them costs %.3f ms, "
                "%.0f %% of it inside the calls), the game's own %.3f ms\n",
                untimedCount, timedCount, untimedMs, glMs, static_cast<double>(timer.calls()) / timedCount, timerMs,
                100.0 * insideShare, ownMs);
    std::printf("windowed main-thread CPU = %.2f %% of a 60 Hz frame%s\n", 100.0 * ownMs / frameMs,
                bot.finished() ? " (the run ended inside the measured frames)" : "");
    std::error_code ec;
    std::filesystem::remove_all(dataTemplate, ec);
    return 0;
}
