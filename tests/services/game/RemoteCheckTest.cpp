// RemoteCheck against a real HTTP server on 127.0.0.1 (the desktop service)
// and against the scriptable service for the start-up paths: absent keys
// give the defaults, fetched keys drive later requests, a late fetch leaves
// the unit ids alone, a hostile server ends in the defaults.
#include "ServicesFixture.h"

#include "services/ads/AdManager.h"
#include "services/remoteconfig/RemoteCheck.h"
#include "services/remoteconfig/sdk/DesktopRemoteConfig.h"
#include "tests/services/sdk/LoopbackServer.h"
#include "tests/services/sdk/TestSupport.h"

namespace servicestest {
namespace {

using services::AdManager;
using services::AdsHandler;

// The first test also asks for /missing and /endless, which have no entry in this map. The /deep
// body puts EnableAllAds false ahead of its 200,000 brackets, so keeping the part read before the
// nesting would switch ads off. That row expects the default, true.
const std::map<std::string, sdktest::Route> kRoutes = {
    {"/empty", {200, "{}"}},
    {"/banner3", {200, R"({"AdsPriority_Banner": 3})"}},
    {"/adsoff", {200, R"({"EnableAllAds": false})"}},
    {"/testids", {200, R"({"EnableTestIDS": true})"}},
    {"/all", {200, R"({"EnableAllAds": false, "AppOpen": false, "AdsPriority_Reward": 2,
                      "AdsPriority_Interstitial": 2, "AdsPriority_MREC": 0, "AdsPriority_Banner": 4,
                      "Collapsible_Banner": true, "EnableTestIDS": true})"}},
    {"/deep", {200, "{\"EnableAllAds\": false, \"x\": " + std::string(200000, '[') + std::string(200000, ']') + "}"}},
};

// The ending tells whether the device was online, not whether the fetch worked: the 404 row still
// waits for True, and the offline test expects the same text ending in False.
const char* kLine = " ---- InitializeRemoteConfigAsync: True";

class RemoteCheckTest : public ServicesFixture {
protected:
    // Replaces the scriptable service that SetUp installed, so call it after SetUp and before
    // RemoteCheck is added. Each SetUp builds a new engine holding the scriptable service again,
    // which is why the looping test calls this for every row.
    void useServer(const std::string& path) {
        desktop = std::make_shared<remoteconfig::DesktopRemoteConfig>(
            engine->dispatch(), remoteconfig::DesktopRemoteConfigSettings{server.url(path), 5.0, 1.0, 7});
        engine->setService<remoteconfig::RemoteConfigService>(desktop);
    }
    // Runs frames until the fetch has been applied.
    bool fetchApplied() {
        // The reply crosses a real socket while the engine runs on a fake clock, so frames have to
        // be stepped while waiting. A matching line left from an earlier round would end the wait
        // at once, so clear the log before reusing this.
        return sdktest::waitUntil([&] {
            frame();
            return log.contains(kLine);
        });
    }
    // Sets every flag to the opposite of its default and every priority to 7, a value no row
    // expects. Where a row expects defaults, a setting RemoteCheck failed to write shows up as a
    // mismatch.
    void scramble() {
        AdsHandler::EnableAllAds = false;
        AdsHandler::CanAppOpen = false;
        AdsHandler::AdsPriority_Reward = 7;
        AdsHandler::AdsPriority_Interstitial = 7;
        AdsHandler::AdsPriority_MREC = 7;
        AdsHandler::AdsPriority_Banner = 7;
        AdsHandler::Collapsible_Banner = true;
        AdsHandler::EnableTestIDS = true;
    }

    sdktest::LoopbackServer server{kRoutes};
    std::shared_ptr<remoteconfig::DesktopRemoteConfig> desktop;
};

TEST_F(RemoteCheckTest, AbsentKeysGiveTheDefaultsAndFetchedKeysAreCopied) {
    const struct {
        const char* path;
        bool enableAll, appOpen;
        int reward, interstitial, mrec, banner;
        bool collapsible, testIds;
        int errorLines;
    } cases[] = {
        {"/empty", true, true, 1, 1, 1, 1, false, false, 0},
        {"/all", false, false, 2, 2, 0, 4, true, true, 0},
        {"/missing", true, true, 1, 1, 1, 1, false, false, 1},       // HTTP 404
        {"/endless", true, true, 1, 1, 1, 1, false, false, 1},       // over the size cap
        {"/deep", true, true, 1, 1, 1, 1, false, false, 1},          // nested 200,000 deep
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        // Each row gets a new engine and fresh statics, but the log capture and the server belong
        // to the fixture object and live on. Without the clear below, the previous row's line
        // would satisfy the wait and the final count would be 2.
        TearDown();
        SetUp();
        log.clear();
        useServer(c.path);
        // Has to follow SetUp, which resets the statics, and precede the component, which
        // overwrites them.
        scramble();
        scene->createObject("Remote").addComponent<services::RemoteCheck>();
        ASSERT_TRUE(fetchApplied());
        EXPECT_EQ(AdsHandler::EnableAllAds.value(), c.enableAll);
        EXPECT_EQ(AdsHandler::CanAppOpen.value(), c.appOpen);
        EXPECT_EQ(AdsHandler::AdsPriority_Reward.value(), c.reward);
        EXPECT_EQ(AdsHandler::AdsPriority_Interstitial.value(), c.interstitial);
        EXPECT_EQ(AdsHandler::AdsPriority_MREC.value(), c.mrec);
        EXPECT_EQ(AdsHandler::AdsPriority_Banner.value(), c.banner);
        EXPECT_EQ(AdsHandler::Collapsible_Banner.value(), c.collapsible);
        EXPECT_EQ(AdsHandler::EnableTestIDS.value(), c.testIds);
        EXPECT_EQ(static_cast<int>(log.errorLines().size()), c.errorLines);
        EXPECT_EQ(log.count(kLine), 1);
    }
}

TEST_F(RemoteCheckTest, BannerStrategyThreeFromTheServerMakesLaterRequestsUseTheDoubleBanner) {
    useServer("/banner3");
    scene->createObject("Remote").addComponent<services::RemoteCheck>();
    ASSERT_TRUE(fetchApplied());
    auto& handler = startedHandler();
    AdManager::ShowBanner(AdManager::BannerPosition::Bottom);
    ASSERT_TRUE(handler.AdmobBannerAd_Right);
    EXPECT_TRUE(handler.AdmobBannerAd_Right->visible());
    EXPECT_EQ(handler.AdmobBannerAd_Right->position(), gma::AdPosition::BottomRight);
}

TEST_F(RemoteCheckTest, AdsSwitchedOffRemotelyLeaveOnlyTheEventListRewardedForm) {
    useServer("/adsoff");
    // Started before the fetch, while ads are still enabled, so the requests below meet a running
    // handler and only the fetched switch can stop them.
    auto& handler = startedHandler();
    scene->createObject("Remote").addComponent<services::RemoteCheck>();
    ASSERT_TRUE(fetchApplied());
    // Counted after the fetch, so calls made during start-up don't enter the comparison.
    const auto before = admob->calls().size();
    AdManager::ShowInterstitial();
    AdManager::ShowBanner(AdManager::BannerPosition::Top);
    AdManager::ShowMREC(AdManager::MRECPosition::Top);
    AdManager::ShowRewarded(eng::Action([] {}));
    EXPECT_EQ(admob->calls().size(), before) << "nothing reached the handler";
    auto list = std::make_shared<eng::EventList>();
    AdManager::ShowRewarded(list);
    EXPECT_EQ(handler.RewardEvent, list);
}

TEST_F(RemoteCheckTest, ALateFetchLeavesTheUnitIdsAlone) {
    useServer("/testids");
    auto& handler = startedHandler();
    // startedHandler has run 125 frames (1 + 123 + 1) and this adds 180, so RemoteCheck begins at
    // 305 / 60, about 5.08 s.
    seconds(3.0);  // 5 s after start
    scene->createObject("Remote").addComponent<services::RemoteCheck>();
    ASSERT_TRUE(fetchApplied());
    EXPECT_TRUE(AdsHandler::EnableTestIDS);
    EXPECT_EQ(handler.AdmobInterstitialID, testSettings().AdmobInterstitialID);
    EXPECT_EQ(handler.AdmobBannerID, testSettings().AdmobBannerID);
}

TEST_F(RemoteCheckTest, OfflineTheFetchIsStillAskedAndApplied) {
    remote->setOnline(false);
    // Differs from the default 1, so the empty reply below is seen to write the default, not
    // merely to leave the value alone.
    AdsHandler::AdsPriority_Banner = 4;
    scene->createObject("Remote").addComponent<services::RemoteCheck>();
    frame();
    // Offline, the InitializeAsync and SignInAnonymouslyAsync steps of the online sequence are
    // skipped.
    EXPECT_EQ(remote->calls(), (std::vector<std::string>{"CheckForInternetConnection", "FetchConfigs"}));
    ASSERT_TRUE(remote->completeFetch(nlohmann::json::object()));
    frame();
    EXPECT_TRUE(log.contains(" ---- InitializeRemoteConfigAsync: False"));
    EXPECT_EQ(AdsHandler::AdsPriority_Banner.value(), 1);
}

TEST_F(RemoteCheckTest, AFailedStartUpOrSignInEndsTheSequenceSilently) {
    for (bool failSignIn : {false, true}) {
        SCOPED_TRACE(failSignIn ? "sign-in" : "start-up");
        TearDown();
        SetUp();
        log.clear();
        if (failSignIn)
            remote->failSignIn("no");
        else
            remote->failInitialize("no");
        AdsHandler::AdsPriority_Banner = 4;
        scene->createObject("Remote").addComponent<services::RemoteCheck>();
        frames(3);
        EXPECT_EQ(remote->pendingFetches(), 0) << "no fetch";
        EXPECT_EQ(remote->FetchCompleted.subscriberCount(), 0) << "no handler";
        // Still 4: a failed sequence doesn't even write the defaults, unlike a failed download,
        // which does.
        EXPECT_EQ(AdsHandler::AdsPriority_Banner.value(), 4);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST_F(RemoteCheckTest, OnlineItSignsInOnceAndAppliesAfterItsSceneHasGone) {
    auto& check = scene->createObject("Remote").addComponent<services::RemoteCheck>();
    frames(3);
    EXPECT_EQ(remote->calls(), (std::vector<std::string>{"CheckForInternetConnection", "InitializeAsync",
                                                         "SignInAnonymouslyAsync", "FetchConfigs"}));
    // The fetch is still pending here. The frame lets the destruction take effect, so check must
    // not be used afterwards. The value 2 arriving later shows that the completion handler doesn't
    // depend on the component, and the zero subscriber count that it removes itself after running.
    check.object().destroy();
    frame();
    remote->completeFetch({{"AdsPriority_Reward", 2}});
    frame();
    EXPECT_EQ(AdsHandler::AdsPriority_Reward.value(), 2);
    EXPECT_EQ(log.count(kLine), 1);
    EXPECT_EQ(remote->FetchCompleted.subscriberCount(), 0) << "one completion per fetch";
}

}  // namespace
}  // namespace servicestest
