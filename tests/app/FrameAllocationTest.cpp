// A steady frame of a level run allocates nothing: this program replaces the
// global operator new with a counting version and counts what each of 600
// frames of flight on the Test Course allocates. The engine is composed as
// the game's headless run composes it (core systems, the desktop ad networks
// and analytics, the build list), logging at its default level, and the
// autoplay bot flies through the player's own inputs. Frames in which
// something comes to life or leaves (a check point passed, its banner shown)
// are counted apart and printed; every other frame allocates nothing.
// Its own program, so that the counting replacement touches no other test.
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "app/HeadlessRunner.h"
#include "app/OutsideServices.h"
#include "app/ReplayRecorder.h"
#include "content/BuildList.h"
#include "content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DataFolder.h"
#include "play/GhostOptions.h"
#include "play/GhostRun.h"
#include "play/GhostTrack.h"
#include "tests/support/TempDir.h"
#include "tests/support/CountingNew.h"


namespace app {
namespace {

// A recording grows its lists by doubling, ahead of the run: a few
// allocations over the counted frames, none per frame.
constexpr long kRecordingGrowth = 3;

TEST(FrameAllocationTest, TheCounterSeesAllocations) {
    const long before = testsupport::allocationCount();
    auto* p = new int(7);
    EXPECT_EQ(testsupport::allocationCount() - before, 1);
    delete p;
    struct alignas(64) Line {
        char bytes[64];
    };
    auto* line = new Line();  // the aligned form, which memory resources use
    EXPECT_EQ(testsupport::allocationCount() - before, 2);
    delete line;
}

struct Counted {
    long steadyAllocations = 0, eventAllocations = 0;
    int steadyFrames = 0, eventFrames = 0;
    bool finished = false;
};

// 600 frames of flight after 600 to settle; `replayAndGhost` adds what a
// recorded run beside a ghost has: the replay recorder on the input system
// and a ghost flying a kept run while this run's poses are sampled.
Counted countFlight(bool replayAndGhost) {
    testsupport::TempDir data;
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.dataDir = data.path().string();
    Counted c;
    eng::EngineConfig config;
    config.clock = std::make_unique<eng::FakeClock>();
    config.headless = true;
    eng::Engine engine(std::move(config));
    engine.addSystem<eng::DataFolder>(eng::DataFolder::sourceFolder());
    engine.scenes().setBuildList(content::buildList(content::ContentLibrary::load(eng::DataFolder::sourceFolder())));
    addCoreSystems(engine);
    OutsideServices::install(engine, OutsideServices::settingsFrom(options, data.path()));
    std::unique_ptr<ReplayRecorder> recorder;
    if (replayAndGhost) {
        auto ghosts = std::make_shared<play::GhostOptions>();
        ghosts->folder = data.path() / "ghosts";
        engine.setService<play::GhostOptions>(ghosts);
        play::GhostTrack kept;
        kept.finishSeconds = 300.0;
        kept.poses.resize(static_cast<std::size_t>(kept.finishSeconds / play::GhostTrack::kSampleSeconds), {{0, 50, 0}, {1, 0, 0, 0}, true});
        std::string why;
        EXPECT_TRUE(kept.save(play::GhostTrack::fileFor(ghosts->folder, "Test Course", 0), why)) << why;
        ReplayFile setup;
        setup.run.scene = "Test Course";
        recorder = std::make_unique<ReplayRecorder>(engine, std::move(setup));
    }
    engine.scenes().loadScene("Test Course");
    AutoplayBot bot(engine, AutoplayBot::Strategy::Race);
    const auto frame = [&] {
        if (recorder) recorder->beginFrame(HeadlessRunner::kFrameSeconds);
        bot.beforeFrame();
        engine.advance(HeadlessRunner::kFrameSeconds);
    };

    // Tap, walk, board, take off: then a few seconds to reach steady flight.
    int frames = 0;
    while (bot.phase() != AutoplayBot::Phase::Fly && frames < 60 * 120) {
        frame();
        ++frames;
    }
    EXPECT_EQ(bot.phase(), AutoplayBot::Phase::Fly) << "the bot did not reach the flight phase";
    for (int i = 0; i < 600; ++i) frame();

    for (int i = 0; i < 600; ++i) {
        const std::size_t liveBefore = engine.liveComponentCount();
        const long before = testsupport::allocationCount();
        frame();
        const long allocations = testsupport::allocationCount() - before;
        if (engine.liveComponentCount() == liveBefore) {
            ++c.steadyFrames;
            c.steadyAllocations += allocations;
        } else {
            ++c.eventFrames;
            c.eventAllocations += allocations;
        }
    }
    std::cout << "steady frames " << c.steadyFrames << ": " << c.steadyAllocations << " allocations; frames where "
              << "something came to life or left " << c.eventFrames << ": " << c.eventAllocations << " allocations\n";
    c.finished = bot.finished();
    if (replayAndGhost) {
        const eng::Scene* scene = engine.scenes().activeScene();
        const eng::SceneObject* holder = scene ? scene->find("Ghost Run") : nullptr;
        const auto* run = holder ? holder->getComponent<play::GhostRun>() : nullptr;
        EXPECT_TRUE(run && run->ghost() && run->ghost()->activeSelf()) << "no ghost flew beside the counted frames";
        EXPECT_GT(recorder->recording().inputs.size(), 600u) << "the bot's inputs were not recorded";
    }
    return c;
}

TEST(FrameAllocationTest, SteadyFlightFramesAllocateNothing) {
    const Counted c = countFlight(false);
    EXPECT_FALSE(c.finished) << "the run ended inside the counted frames";
    EXPECT_GE(c.steadyFrames, 500);
    EXPECT_EQ(c.steadyAllocations, 0) << "allocations in " << c.steadyFrames << " steady frames";
}

// Recording keeps its lists' capacity ahead of the run, so the only extra
// allocations are their occasional doubling.
TEST(FrameAllocationTest, RecordingBesideAGhostAddsNoPerFrameAllocation) {
    const Counted c = countFlight(true);
    EXPECT_FALSE(c.finished) << "the run ended inside the counted frames";
    EXPECT_GE(c.steadyFrames, 500);
    EXPECT_LE(c.steadyAllocations, kRecordingGrowth) << "allocations in " << c.steadyFrames << " steady frames";
}

}  // namespace
}  // namespace app
