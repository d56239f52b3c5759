// The remote configuration of a recorded run: what the real service answered
// is kept, and the replay gives the same answers in the same frames without
// asking the service anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ReplayRemoteConfig.h"
#include "engine/core/DispatchQueue.h"
#include "services/remoteconfig/sdk/FakeRemoteConfig.h"

namespace {

using app::ReplayFile;
using app::ReplayRemoteConfig;

TEST(ReplayRemoteConfigTest, AReplayGetsTheRecordedProbesAndFetchInTheirFrames) {
    ReplayFile file;
    file.run.scene = "Start";
    {
        eng::DispatchQueue queue;
        remoteconfig::FakeRemoteConfig real(queue);
        ReplayRemoteConfig recording(real, file);
        real.setOnline(true);
        EXPECT_TRUE(recording.CheckForInternetConnection());
        real.setOnline(false);
        EXPECT_FALSE(recording.CheckForInternetConnection());
        file.frameSeconds = {1.0 / 60, 1.0 / 60};  // the run is in its second frame
        recording.FetchConfigs({}, {});
        ASSERT_TRUE(real.completeFetch({{"InterstitialFirst", true}, {"Delay", 3}, {"Name", "max"}}));
        file.frameSeconds.push_back(1.0 / 60);  // the completion is drained in the third
        int seen = 0;
        recording.FetchCompleted.subscribe([&](const remoteconfig::ConfigResponse&) { ++seen; });
        queue.drain();
        EXPECT_EQ(seen, 1);
        EXPECT_TRUE(recording.appConfig().GetBool("InterstitialFirst"));
    }
    ASSERT_EQ(file.remoteProbes, (std::vector<std::uint8_t>{1, 0}));
    ASSERT_EQ(file.remoteFetches.size(), 1u);
    EXPECT_EQ(file.remoteFetches[0].frame, 2u);

    // Through the file, as a replay reads it.
    std::string error;
    const auto back = ReplayFile::decode(file.encode(), error);
    ASSERT_TRUE(back) << error;

    eng::DispatchQueue queue;
    remoteconfig::FakeRemoteConfig offline(queue);  // would answer differently, and never completes a fetch
    offline.setOnline(false);
    ReplayRemoteConfig replay(offline, *back, queue);
    std::vector<std::size_t> completedIn;
    std::size_t frame = 0;
    replay.FetchCompleted.subscribe([&](const remoteconfig::ConfigResponse& r) {
        EXPECT_EQ(r.status, remoteconfig::ConfigRequestStatus::Success);
        completedIn.push_back(frame);
    });
    EXPECT_TRUE(replay.CheckForInternetConnection());
    EXPECT_FALSE(replay.CheckForInternetConnection());
    EXPECT_FALSE(replay.CheckForInternetConnection());  // more than recorded: offline
    for (frame = 0; frame < 5; ++frame) {
        if (frame == 1) replay.FetchConfigs({}, {});
        replay.deliver(frame);
        queue.drain();
    }
    EXPECT_EQ(completedIn, (std::vector<std::size_t>{2}));
    EXPECT_TRUE(replay.appConfig().GetBool("InterstitialFirst"));
    EXPECT_EQ(replay.appConfig().GetInt("Delay"), 3);
    EXPECT_TRUE(offline.calls().empty());
}

}  // namespace
