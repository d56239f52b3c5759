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

#include "app/AutoplayBot.h"
#include "app/CommandLine.h"
#include "app/EngineSetup.h"
#include "app/HeadlessRunner.h"
#include "app/OutsideServices.h"
#include "content/BuildList.h"
#include "content/ContentLibrary.h"
#include "engine/core/Engine.h"
#include "engine/data/DataFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/CountingNew.h"


namespace app {
namespace {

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

TEST(FrameAllocationTest, SteadyFlightFramesAllocateNothing) {
    testsupport::TempDir data;
    Options options;
    options.headless = true;
    options.autoplay = true;
    options.dataDir = data.path().string();
    {
        eng::EngineConfig config;
        config.clock = std::make_unique<eng::FakeClock>();
        config.headless = true;
        eng::Engine engine(std::move(config));
        engine.addSystem<eng::DataFolder>(eng::DataFolder::sourceFolder());
        engine.scenes().setBuildList(content::buildList(content::ContentLibrary::load(eng::DataFolder::sourceFolder())));
        addCoreSystems(engine);
        OutsideServices::install(engine, OutsideServices::settingsFrom(options, data.path()));
        engine.scenes().loadScene("Test Course");
        AutoplayBot bot(engine, AutoplayBot::Strategy::Race);

        // Tap, walk, board, take off: then a few seconds to reach steady flight.
        int frames = 0;
        while (bot.phase() != AutoplayBot::Phase::Fly && frames < 60 * 120) {
            bot.beforeFrame();
            engine.advance(HeadlessRunner::kFrameSeconds);
            ++frames;
        }
        ASSERT_EQ(bot.phase(), AutoplayBot::Phase::Fly) << "the bot did not reach the flight phase";
        for (int i = 0; i < 600; ++i) {
            bot.beforeFrame();
            engine.advance(HeadlessRunner::kFrameSeconds);
        }

        long steadyAllocations = 0, eventAllocations = 0;
        int steadyFrames = 0, eventFrames = 0;
        for (int i = 0; i < 600; ++i) {
            const std::size_t liveBefore = engine.liveComponentCount();
            const long before = testsupport::allocationCount();
            bot.beforeFrame();
            engine.advance(HeadlessRunner::kFrameSeconds);
            const long allocations = testsupport::allocationCount() - before;
            if (engine.liveComponentCount() == liveBefore) {
                ++steadyFrames;
                steadyAllocations += allocations;
            } else {
                ++eventFrames;
                eventAllocations += allocations;
            }
        }
        std::cout << "steady frames " << steadyFrames << ": " << steadyAllocations << " allocations; frames where "
                  << "something came to life or left " << eventFrames << ": " << eventAllocations << " allocations\n";
        EXPECT_FALSE(bot.finished()) << "the run ended inside the counted frames";
        EXPECT_GE(steadyFrames, 500);
        EXPECT_EQ(steadyAllocations, 0) << "allocations in " << steadyFrames << " steady frames";
    }
}

}  // namespace
}  // namespace app
