// Every SDK callback reaches the game on the main thread, inside a frame (the
// drain of the dispatch queue), even when the desktop SDK produced it on a
// worker thread: before the drain nothing of the game has changed.
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "services/ads/sdk/applovin/DesktopMaxSdk.h"
#include "services/analytics/sdk/firebase/DesktopFirebaseApp.h"
#include "services/remoteconfig/sdk/DesktopRemoteConfig.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace {

// A sink whose probe, run by the dependency check, records its thread.
class ThreadRecordingSink final : public analytics::AnalyticsSink {
public:
    // Nothing is recorded; this sink exists for its probe.
    void record(const analytics::EventRecord&) override {}
    // Stores the thread id before setting the atomic flag, so a reader that sees probed as true
    // can also read probeThread, which is not atomic itself. Returning true reports a working
    // sink, which the test sees as the status Available.
    bool probe(std::string&) const override {
        probeThread = std::this_thread::get_id();
        probed = true;
        return true;
    }
    // Mutable because probe is const in the interface.
    mutable std::thread::id probeThread;
    mutable std::atomic<bool> probed = false;
};

// The game's side: what a callback changed, on which thread, inside a frame or not.
struct GameState {
    // True only while frame is draining the queue.
    bool inFrame = false;
    int callbacks = 0;
    bool ranInFrame = false;
    std::thread::id thread;

    // Called from inside the callbacks. It copies inFrame at that moment, because the flag is
    // false again by the time the test can look.
    void touch() {
        ++callbacks;
        ranInFrame = inFrame;
        thread = std::this_thread::get_id();
    }
    // Stands for one frame of the game: callbacks run by this drain see inFrame as true, those run
    // at another time do not.
    void frame(eng::DispatchQueue& queue) {
        inFrame = true;
        queue.drain();
        inFrame = false;
    }
};

class MainThreadHandOverTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::setConsoleEnabled(false); }
    eng::LogCapture log;
    eng::DispatchQueue queue;
    GameState game;
    // Taken when the fixture is built, on the thread that also runs the test body.
    const std::thread::id mainThread = std::this_thread::get_id();
};

TEST_F(MainThreadHandOverTest, FirebaseCheckDoneOnAWorkerContinuesOnTheMainThreadInAFrame) {
    ThreadRecordingSink sink;
    firebase::DesktopFirebaseApp app(queue, sink);
    std::optional<firebase::DependencyStatus> status;
    app.CheckAndFixDependenciesAsync([&](firebase::DependencyStatus s) {
        game.touch();
        status = s;
    });
    // Waits for the queue to fill without draining it. Draining here would run the callback
    // outside a frame and spoil the checks that follow.
    ASSERT_TRUE(sdktest::waitUntil([&] { return !queue.empty(); })) << "the worker never posted";
    EXPECT_TRUE(sink.probed);
    EXPECT_NE(sink.probeThread, mainThread) << "the check itself runs on another thread";
    EXPECT_EQ(game.callbacks, 0) << "nothing reached the game before the frame";

    game.frame(queue);
    EXPECT_EQ(game.callbacks, 1);
    EXPECT_TRUE(game.ranInFrame);
    EXPECT_EQ(game.thread, mainThread);
    EXPECT_EQ(status, firebase::DependencyStatus::Available);
}

TEST_F(MainThreadHandOverTest, RemoteFetchDoneOnAWorkerChangesTheConfigurationOnlyInAFrame) {
    // The served value 4 differs from the default 1 used in the reads, so each read tells whether
    // the fetched configuration is in place.
    sdktest::LoopbackServer server({{"/config", {200, R"({"AdsPriority_Banner": 4})"}}});
    remoteconfig::DesktopRemoteConfig rc(queue, {server.url("/config"), 2.0, 0.5, 1});
    int seenInCallback = 0;
    rc.FetchCompleted.subscribe([&](const remoteconfig::ConfigResponse&) {
        game.touch();
        // Read inside the callback, to show that the configuration is already changed when the
        // event fires.
        seenInCallback = rc.appConfig().GetInt("AdsPriority_Banner", 1);
    });
    rc.FetchConfigs({}, {});
    ASSERT_TRUE(sdktest::waitUntil([&] { return !queue.empty(); })) << "the fetch never completed";
    EXPECT_EQ(game.callbacks, 0);
    EXPECT_EQ(rc.appConfig().GetInt("AdsPriority_Banner", 1), 1) << "the configuration changes only in a frame";

    game.frame(queue);
    EXPECT_EQ(game.callbacks, 1);
    EXPECT_TRUE(game.ranInFrame);
    EXPECT_EQ(game.thread, mainThread);
    EXPECT_EQ(seenInCallback, 4);
}

TEST_F(MainThreadHandOverTest, AdNetworkResultsMadeInUpdateWaitForTheFrame) {
    applovin::DesktopMaxSdk max(queue, {});
    max.Callbacks().OnSdkInitializedEvent.subscribe([&](const applovin::SdkConfiguration&) { game.touch(); });
    max.SetSdkKey("key");
    // There is no wait in this test: the result is made by the update call below, on the test's
    // own thread.
    max.InitializeSdk();
    // A step of ten seconds is enough for the start-up to finish in a single update.
    max.update(10.0);
    EXPECT_EQ(game.callbacks, 0) << "update produced the result but must not deliver it";
    EXPECT_FALSE(queue.empty());
    game.frame(queue);
    EXPECT_EQ(game.callbacks, 1);
    EXPECT_TRUE(game.ranInFrame);
}

}  // namespace
