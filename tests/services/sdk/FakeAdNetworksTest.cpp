// The scriptable ad network fakes that the game's tests drive: loads wait for
// the test's command, shows end as the test says, and results still arrive
// only when the queue is drained.
#include "services/ads/sdk/applovin/FakeMaxSdk.h"
#include "services/ads/sdk/gma/FakeMobileAds.h"

#include <gtest/gtest.h>

namespace {

// Drives the two scripted ad network fakes through load, show and banner cycles and checks what
// reaches the subscribers. Each test makes its own dispatch queue and gives it to the fake it
// builds. A request stays pending until a fill or fail command settles it; the command's bool
// tells at once whether it had something to settle, while the outcome waits for queue.drain(). The
// working order is therefore subscribe, request, command, drain, assert, and an assertion moved
// across a drain checks a different state.
constexpr const char* kUnit = "unit-1";

TEST(FakeMobileAdsTest, LoadsWaitForTheTestAndShowsEndAsTold) {
    eng::DispatchQueue queue;
    gma::FakeMobileAds ads(queue);
    std::shared_ptr<gma::RewardedAd> ad;
    std::string error;
    auto onLoaded = [&](std::shared_ptr<gma::RewardedAd> loaded, const std::optional<gma::LoadAdError>& e) {
        ad = loaded;
        // A load without an error clears the text kept from an earlier failure, so error reflects
        // the latest callback.
        error = e ? e->Message : "";
    };
    ads.LoadRewardedAd(kUnit, {}, onLoaded);
    // A second request for the same unit is kept beside the first, not merged with it, so one can
    // fail and the other can fill.
    ads.LoadRewardedAd(kUnit, {}, onLoaded);
    EXPECT_EQ(ads.loadCount(kUnit), 2);
    ASSERT_EQ(ads.pendingLoads().size(), 2u);

    EXPECT_TRUE(ads.failLoad(kUnit, "no fill today"));
    queue.drain();
    EXPECT_EQ(error, "no fill today");
    // Takes the one request that failLoad left; the later fillLoad returns false because both are
    // then settled.
    EXPECT_TRUE(ads.fillLoad(kUnit));
    EXPECT_FALSE(ad) << "results wait for the drain";
    queue.drain();
    ASSERT_TRUE(ad);
    EXPECT_FALSE(ads.fillLoad(kUnit)) << "nothing left pending";

    int rewards = 0;
    int closed = 0;
    ad->OnAdFullScreenContentClosed.subscribe([&] { ++closed; });
    ad->Show([&](const gma::Reward&) { ++rewards; });
    // Fatal check, because the next line dereferences the show in progress.
    ASSERT_TRUE(ads.showing());
    EXPECT_EQ(ads.showing()->unitId, kUnit);
    // One command produces both the reward and the close; a single drain then delivers them.
    EXPECT_TRUE(ads.finishShow());
    queue.drain();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ads.calls().back(), std::string("Show rewarded ") + kUnit);
}

TEST(FakeMobileAdsTest, BannerLoadsResolveOnCommand) {
    eng::DispatchQueue queue;
    gma::FakeMobileAds ads(queue);
    auto view = ads.CreateBannerView(kUnit, gma::AdSize::Banner, gma::AdPosition::Bottom);
    std::vector<std::string> seen;
    view->OnBannerAdLoaded.subscribe([&] { seen.push_back("loaded"); });
    view->OnBannerAdLoadFailed.subscribe([&](const gma::LoadAdError& e) { seen.push_back(e.Message); });
    view->LoadAd({});
    view->LoadAd({});
    // The failure settles the older LoadAd and the fill the newer one. As the newer request
    // supersedes the older, "gone" must not appear in seen.
    EXPECT_TRUE(ads.failBannerLoad(kUnit, "gone"));
    EXPECT_TRUE(ads.fillBannerLoad(kUnit));
    queue.drain();
    EXPECT_EQ(seen, std::vector<std::string>{"loaded"}) << "the older load's result is stale";
    EXPECT_TRUE(view->loaded());
    // The log holds the calls the game side makes; the test's own fail and fill commands leave no
    // entry.
    EXPECT_EQ(ads.calls(), (std::vector<std::string>{"CreateBannerView unit-1 Bottom", "LoadAd unit-1", "LoadAd unit-1"}));
}

TEST(FakeMaxSdkTest, LoadsShowsAndViewsFollowTheTestsCommands) {
    eng::DispatchQueue queue;
    applovin::FakeMaxSdk max(queue);
    // All the callbacks append to one list, so the later comparison checks the order across event
    // types and not just their counts.
    std::vector<std::string> seen;
    auto& c = max.Callbacks();
    c.OnSdkInitializedEvent.subscribe([&](const applovin::SdkConfiguration&) { seen.push_back("init"); });
    c.Rewarded.OnAdLoadedEvent.subscribe([&](const std::string&, const applovin::AdInfo&) { seen.push_back("loaded"); });
    c.Rewarded.OnAdLoadFailedEvent.subscribe(
        [&](const std::string&, const applovin::ErrorInfo& e) { seen.push_back("failed " + e.Message); });
    c.Rewarded.OnAdReceivedRewardEvent.subscribe(
        [&](const std::string&, const applovin::Reward&, const applovin::AdInfo&) { seen.push_back("reward"); });
    c.Rewarded.OnAdHiddenEvent.subscribe([&](const std::string&, const applovin::AdInfo&) { seen.push_back("hidden"); });
    c.Rewarded.OnAdDisplayFailedEvent.subscribe(
        [&](const std::string&, const applovin::ErrorInfo&, const applovin::AdInfo&) { seen.push_back("display failed"); });
    c.Banner.OnAdLoadedEvent.subscribe([&](const std::string&, const applovin::AdInfo&) { seen.push_back("banner"); });

    max.SetSdkKey("key");
    max.InitializeSdk();
    EXPECT_TRUE(max.completeInitialization());
    max.LoadRewardedAd(kUnit);
    max.LoadRewardedAd(kUnit);
    EXPECT_TRUE(max.failLoad(kUnit, "x"));
    EXPECT_TRUE(max.fillLoad(kUnit));
    EXPECT_FALSE(max.IsRewardedAdReady(kUnit)) << "state turns at drain time";
    queue.drain();
    EXPECT_TRUE(max.IsInitialized());
    EXPECT_TRUE(max.IsRewardedAdReady(kUnit));
    max.ShowRewardedAd(kUnit);
    EXPECT_TRUE(max.finishShow());
    // The single filled ad went to the first show, so this one yields "display failed", queued
    // behind "reward" and "hidden".
    max.ShowRewardedAd(kUnit);  // used up
    queue.drain();
    EXPECT_EQ(seen, (std::vector<std::string>{"init", "failed x", "loaded", "reward", "hidden", "display failed"}));
    // Counts requests, whatever their outcome: one failed and one was filled.
    EXPECT_EQ(max.loadCount(kUnit), 2);
    EXPECT_EQ(max.sdkKey(), "key");

    max.CreateBanner(kUnit, applovin::AdViewPosition::TopCenter);
    max.UpdateBannerPosition(kUnit, applovin::AdViewPosition::BottomCenter);
    max.ShowBanner(kUnit);
    ASSERT_TRUE(max.banner(kUnit));
    // Visibility and position change at the call itself, with no drain in between, unlike the
    // readiness of a rewarded ad.
    EXPECT_TRUE(max.banner(kUnit)->visible);
    EXPECT_EQ(max.banner(kUnit)->position, applovin::AdViewPosition::BottomCenter);
    EXPECT_FALSE(max.mrec(kUnit));
    EXPECT_TRUE(max.fillBanner(kUnit));
    EXPECT_FALSE(max.fillMRec(kUnit)) << "no MREC was created";
    queue.drain();
    EXPECT_EQ(seen.back(), "banner");
    // The entry is the bare call name; the key passed in is not part of it.
    EXPECT_EQ(max.calls()[0], "SetSdkKey");
}

}  // namespace
