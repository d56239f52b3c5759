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
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "app/OutsideServices.h"
#include "app/WindowedRunner.h"
#include "content/BuildList.h"
#include "content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/DataFolder.h"
#include "engine/render/GlApi.h"
#include "engine/render/Window.h"

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;

int framesFrom(int argc, char** argv) {
    int frames = 1800;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::atoi(argv[i] + 9);
    return frames > 0 ? frames : 1800;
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
    engine.scenes().setBuildList(content::buildList(content::ContentLibrary::load(eng::DataFolder::sourceFolder())));
    std::string error;
    if (!app::WindowedRunner::attach(engine, error)) {
        std::fprintf(stderr, "windowed_cpu: no window: %s\n", error.c_str());
        return 1;
    }
    app::addCoreSystems(engine);
    app::OutsideServices::install(engine, app::OutsideServices::settingsFrom(options, dataTemplate));
    engine.scenes().loadScene("Test Course");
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
