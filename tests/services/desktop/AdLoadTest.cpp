// The ad networks as the program drives them: loads complete after the
// latency the command line gave each network, counted in real time through
// the engine's frames (also at time scale 0), and their results reach the
// game on the main thread inside a frame; in a headless run a shown panel
// runs its --ad-duration and closes itself.
#include "tests/services/desktop/AdDrivers.h"
#include "tests/services/desktop/DesktopTestSupport.h"

namespace desktoptest {
namespace {

constexpr double kAdMobLatency = 0.8;
constexpr double kMaxLatency = 1.5;
constexpr double kAdDuration = 3.0;
constexpr double kEpsilon = 1e-6;

class AdLoadTest : public DesktopServicesTest, public ::testing::WithParamInterface<Network> {};

TEST_P(AdLoadTest, ALoadEndsAfterItsNetworksLatencyInAFrameAndAHeadlessPanelClosesItself) {
    app::Options options = headlessOptions();
    options.admobLatency = kAdMobLatency;
    options.maxLatency = kMaxLatency;
    options.adDuration = kAdDuration;
    start(options);
    engine->time().setTimeScale(0.0f);  // paused game: ads run on real time
    const double latency = GetParam() == Network::AdMob ? kAdMobLatency : kMaxLatency;
    auto ad = makeDriver(GetParam(), *engine, insideFrame, adsdk::AdFormat::Interstitial);

    ad->initialise();
    runFor(1.0);
    ASSERT_TRUE(ad->initialised);

    const double requestedAt = realNow();
    ad->load();
    while (!ad->loadedAt && realNow() < requestedAt + 5.0) frame();
    ASSERT_TRUE(ad->loadedAt.has_value()) << "no load result within 5 s";
    EXPECT_TRUE(ad->loaded);
    EXPECT_GE(*ad->loadedAt, requestedAt + latency - kEpsilon) << "not before the latency";
    EXPECT_LT(*ad->loadedAt, requestedAt + latency + kFrame + kEpsilon) << "in the first frame after it";
    EXPECT_TRUE(ad->loadedInFrame) << "the result is handed over while the engine steps";
    EXPECT_EQ(ad->loadThread, mainThread);

    ad->show();
    const double shownAt = realNow();
    frame();
    EXPECT_TRUE(overlay->fullScreenShowing());
    while (ad->closed == 0 && realNow() < shownAt + 10.0) frame();
    EXPECT_EQ(ad->closed, 1);
    EXPECT_GE(realNow(), shownAt + kAdDuration - kEpsilon);
    EXPECT_LT(realNow(), shownAt + kAdDuration + kFrame + kEpsilon);
    EXPECT_FALSE(overlay->fullScreenShowing());
}

INSTANTIATE_TEST_SUITE_P(BothNetworks, AdLoadTest, ::testing::Values(Network::AdMob, Network::Max),
                         [](const auto& info) { return info.param == Network::AdMob ? "AdMob" : "AppLovinMax"; });

}  // namespace
}  // namespace desktoptest
