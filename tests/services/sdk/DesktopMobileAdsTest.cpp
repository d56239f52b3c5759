// The desktop Google Mobile Ads network: load -> ready -> show -> close or
// payout for each full-screen format, forced failures and the fill rate, the
// load latency, the published test units, and banner views' positions,
// visibility and loads, all seen through callbacks delivered at drain time.
#include "engine/core/Log.h"
#include "services/ads/sdk/UnitLabel.h"
#include "services/ads/sdk/gma/DesktopMobileAds.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using adsdk::AdFormat;

// This is an ordinary unit, so the fill rate applies to it; the test units used below fill
// whatever the rate is.
constexpr const char* kUnit = "ca-app-pub-1234567890123456/1234567890";

adsdk::DesktopAdConfig baseConfig() {
    adsdk::DesktopAdConfig config = sdktest::pinnedAdConfig();
    // The seed is set here so that this suite's draws do not hang on the value in the shared
    // configuration.
    config.seed = 7;
    return config;
}

// What the game saw of one full-screen ad.
struct AdRecord {
    // Null until a load succeeds, and null again after a failed one. While set, it keeps the ad
    // alive as the game would.
    std::shared_ptr<gma::FullScreenAd> ad;
    std::optional<gma::LoadAdError> error;
    // The callbacks and events are counted rather than flagged, so one that arrives twice fails a
    // test just as one that never arrives.
    int loadCallbacks = 0;
    int closed = 0;
    int failed = 0;
    int rewards = 0;
    std::string failMessage;
};

class DesktopMobileAdsTest : public ::testing::Test {
protected:
    // This replaces the network but not the clock or the queue. Ads from the earlier network may
    // still be held, but they can no longer show.
    void make(const adsdk::DesktopAdConfig& config) { ads = std::make_unique<gma::DesktopMobileAds>(queue, config); }
    void SetUp() override {
        eng::Log::setConsoleEnabled(false);
        make(baseConfig());
    }

    // One frame of the game: the network's update, then the queue's drain.
    void frame(double time) {
        now = time;
        ads->update(now);
        queue.drain();
    }

    // The record is returned before the load has ended and is filled in by a later frame. The load
    // callback shares ownership of it, so a caller may ignore the returned pointer and the late
    // result still has somewhere to go.
    std::shared_ptr<AdRecord> load(AdFormat format, const std::string& unit) {
        auto record = std::make_shared<AdRecord>();
        // The parameter is generic because each of the three load calls hands over its own ad
        // type, and the record stores them all through the common base.
        auto done = [record](auto ad, const std::optional<gma::LoadAdError>& error) {
            ++record->loadCallbacks;
            record->error = error;
            record->ad = ad;
            if (!ad) return;
            // The record owns the ad, so the ad's handlers must not own the record.
            AdRecord* r = record.get();
            ad->OnAdFullScreenContentClosed.subscribe([r] { ++r->closed; });
            ad->OnAdFullScreenContentFailed.subscribe([r](const gma::AdError& e) {
                ++r->failed;
                r->failMessage = e.Message;
            });
        };
        if (format == AdFormat::Interstitial) ads->LoadInterstitialAd(unit, {}, done);
        if (format == AdFormat::Rewarded) ads->LoadRewardedAd(unit, {}, done);
        if (format == AdFormat::AppOpen) ads->LoadAppOpenAd(unit, {}, done);
        return record;
    }

    // The show calls differ by type, since only a rewarded ad takes a payout handler, so the type
    // is found at run time. A record without an ad matches no branch and nothing happens. The
    // payout handler refers to the record, which must outlive the showing.
    void show(AdRecord& record) {
        if (auto* rewarded = dynamic_cast<gma::RewardedAd*>(record.ad.get()))
            rewarded->Show([&record](const gma::Reward&) { ++record.rewards; });
        else if (auto* interstitial = dynamic_cast<gma::InterstitialAd*>(record.ad.get()))
            interstitial->Show();
        else if (auto* appOpen = dynamic_cast<gma::AppOpenAd*>(record.ad.get()))
            appOpen->Show();
    }

    // Waits out the one-second latency of the base configuration, which also moves the test's
    // clock, so times taken afterwards start from the new value. A failed expectation does not
    // stop the test.
    std::shared_ptr<AdRecord> loadReady(AdFormat format, const std::string& unit = kUnit) {
        auto record = load(format, unit);
        frame(now + 1.0);
        EXPECT_TRUE(record->ad) << "the load did not fill";
        return record;
    }

    eng::LogCapture log;
    // Declared before the network so that it is destroyed after it; queued results need a queue
    // for as long as the network can post.
    eng::DispatchQueue queue;
    std::unique_ptr<gma::DesktopMobileAds> ads;
    double now = 0;
};

TEST_F(DesktopMobileAdsTest, EachFullScreenFormatLoadsShowsAndCloses) {
    for (AdFormat format : {AdFormat::Interstitial, AdFormat::Rewarded, AdFormat::AppOpen}) {
        SCOPED_TRACE(adsdk::formatName(format));
        const bool rewarded = format == AdFormat::Rewarded;
        auto record = load(format, kUnit);
        // Half the latency must bring no callback, and the second half brings exactly one.
        frame(now + 0.5);
        EXPECT_EQ(record->loadCallbacks, 0) << "loaded before its latency";
        frame(now + 0.5);
        ASSERT_EQ(record->loadCallbacks, 1);
        ASSERT_TRUE(record->ad);
        EXPECT_FALSE(record->error);
        EXPECT_TRUE(record->ad->CanShowAd());

        show(*record);
        EXPECT_FALSE(record->ad->CanShowAd()) << "an ad shows once";
        auto panel = ads->presentation().fullScreen;
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->format, format);
        EXPECT_EQ(panel->unitId, kUnit);
        EXPECT_EQ(panel->network, "AdMob");
        // Rewarded ads run for 10 s and the other formats for 5 s. The rewarded one may be closed
        // from the start, at the price of its reward; the others open their close button after 2
        // s.
        EXPECT_DOUBLE_EQ(panel->secondsRemaining, rewarded ? 10.0 : 5.0);
        EXPECT_EQ(panel->closeEnabled, rewarded) << "only a rewarded ad may be closed at once";

        // Later times are all measured from this moment rather than step by step, so the remaining
        // seconds are plain differences: 10 - 2 = 8 for rewarded and 5 - 2 = 3 for the others.
        const double shownAt = now;
        frame(shownAt + 1.5);
        if (!rewarded) {
            EXPECT_FALSE(ads->closeFullScreen()) << "closed before the skip time";
        }
        frame(shownAt + 2.0);
        EXPECT_DOUBLE_EQ(ads->presentation().fullScreen->secondsRemaining, rewarded ? 8.0 : 3.0);
        EXPECT_TRUE(ads->presentation().fullScreen->closeEnabled);

        frame(shownAt + (rewarded ? 10.0 : 5.0));
        EXPECT_TRUE(ads->presentation().fullScreen->watched);
        // The payout belongs to watching to the end, not to closing: it has arrived while the
        // panel is still up, and the count after the close below must not have grown.
        EXPECT_EQ(record->rewards, rewarded ? 1 : 0);
        EXPECT_EQ(record->closed, 0) << "a windowed panel waits for the close button";

        // The close is accepted at once, but its event is only queued. The count is therefore
        // checked before and after the next frame.
        EXPECT_TRUE(ads->closeFullScreen());
        EXPECT_EQ(record->closed, 0) << "the closed event arrives through the queue";
        frame(now + 0.1);
        EXPECT_EQ(record->closed, 1);
        EXPECT_EQ(record->rewards, rewarded ? 1 : 0);
        EXPECT_FALSE(ads->presentation().fullScreen);
        EXPECT_EQ(record->failed, 0);
    }
}

TEST_F(DesktopMobileAdsTest, RewardedAdClosedEarlyPaysNothing) {
    auto record = loadReady(AdFormat::Rewarded);
    show(*record);
    const double shownAt = now;
    // A tenth of a second short of the 10 s is enough to lose the reward.
    frame(shownAt + 9.9);
    EXPECT_TRUE(ads->closeFullScreen());
    // Running on to 20 s goes past the moment at which the ad would have paid, so a payout left
    // pending after the close would show up here.
    frame(shownAt + 20.0);
    EXPECT_EQ(record->closed, 1);
    EXPECT_EQ(record->rewards, 0);
}

TEST_F(DesktopMobileAdsTest, HeadlessPanelsCloseThemselvesAfterTheirDuration) {
    auto config = baseConfig();
    config.closeWhenWatched = true;
    make(config);
    auto rewarded = loadReady(AdFormat::Rewarded);
    std::vector<std::string> order;
    // This second subscription to the same event stands beside the record's own. Both handlers
    // write into one list, because the order of reward and close is the point here and two
    // counters could not show it.
    rewarded->ad->OnAdFullScreenContentClosed.subscribe([&] { order.push_back("closed"); });
    // The ad is shown directly instead of through the helper, whose payout handler would only
    // count. The cast holds because the record was loaded as rewarded.
    static_cast<gma::RewardedAd&>(*rewarded->ad).Show([&](const gma::Reward&) { order.push_back("reward"); });
    const double shownAt = now;
    frame(shownAt + 9.0);
    EXPECT_TRUE(order.empty());
    // Both events come in the same frame, with the reward first, and no close call was made.
    frame(shownAt + 10.0);
    EXPECT_EQ(order, (std::vector<std::string>{"reward", "closed"}));
    EXPECT_FALSE(ads->presentation().fullScreen);

    // The rewarded panel has to be gone by now, or this second ad would be refused.
    auto interstitial = loadReady(AdFormat::Interstitial);
    show(*interstitial);
    frame(now + 5.0);
    EXPECT_EQ(interstitial->closed, 1);
}

TEST_F(DesktopMobileAdsTest, LoadsCompleteAfterTheConfiguredLatency) {
    for (double latency : {0.0, 0.25, 3.0}) {
        SCOPED_TRACE(latency);
        auto config = baseConfig();
        config.loadLatencySeconds = latency;
        make(config);
        // The network learns the time only from its updates, so this frame puts it at 100 before
        // the load starts and the latency counts from there.
        frame(100.0);
        auto record = load(AdFormat::Interstitial, kUnit);
        if (latency > 0) {
            frame(100.0 + latency * 0.9);
            EXPECT_EQ(record->loadCallbacks, 0);
        }
        // The three latencies are exact in binary, so the sum lands precisely on the due time. For
        // zero it repeats the time of the earlier frame, which is enough to complete the load.
        frame(100.0 + latency);
        EXPECT_EQ(record->loadCallbacks, 1);
        EXPECT_TRUE(record->ad);
    }
}

TEST_F(DesktopMobileAdsTest, UnfilledAndForcedFailuresCarryTheirErrorText) {
    auto config = baseConfig();
    config.fillRate = 0.0;
    make(config);
    auto unfilled = load(AdFormat::Rewarded, kUnit);
    frame(1.0);
    // A failed load calls back once as well, with a null ad and the error set, so the game need
    // not run a timeout of its own.
    ASSERT_EQ(unfilled->loadCallbacks, 1);
    EXPECT_FALSE(unfilled->ad);
    ASSERT_TRUE(unfilled->error);
    EXPECT_EQ(unfilled->error->Code, gma::kErrorNoFill);
    EXPECT_EQ(unfilled->error->Message, "No fill");
    // The log names the unit by its label, so the test builds the same label instead of searching
    // for the id.
    EXPECT_TRUE(log.contains("ADMOB: rewarded " + adsdk::UnitLabel::of(kUnit) + " failed to load: No fill"));

    // Forced failures apply first, even to test units, then the test unit fills again.
    ads->failNextLoads(2, "Network error");
    auto first = load(AdFormat::Interstitial, gma::kTestInterstitialUnit);
    auto second = load(AdFormat::Interstitial, gma::kTestInterstitialUnit);
    auto third = load(AdFormat::Interstitial, gma::kTestInterstitialUnit);
    frame(2.0);
    for (auto* failedRecord : {first.get(), second.get()}) {
        ASSERT_TRUE(failedRecord->error);
        EXPECT_EQ(failedRecord->error->Message, "Network error");
    }
    EXPECT_TRUE(third->ad);

    auto noUnit = load(AdFormat::Interstitial, "");
    frame(3.0);
    ASSERT_TRUE(noUnit->error);
    EXPECT_EQ(noUnit->error->Code, gma::kErrorInvalidRequest);
}

TEST_F(DesktopMobileAdsTest, PublishedTestUnitsAlwaysFill) {
    auto config = baseConfig();
    // At a rate of zero an ordinary unit cannot fill, so each fill below is owed to the unit being
    // a test unit.
    config.fillRate = 0.0;
    make(config);
    auto interstitial = load(AdFormat::Interstitial, gma::kTestInterstitialUnit);
    auto rewarded = load(AdFormat::Rewarded, gma::kTestRewardedUnit);
    auto appOpen = load(AdFormat::AppOpen, gma::kTestAppOpenUnit);
    auto banner = ads->CreateBannerView(gma::kTestBannerUnit, gma::AdSize::Banner, gma::AdPosition::Top);
    // One banner unit serves both shapes; the size given here decides which one the view has.
    auto mrec = ads->CreateBannerView(gma::kTestBannerUnit, gma::AdSize::MediumRectangle, gma::AdPosition::BottomLeft);
    int bannersLoaded = 0;
    int bannersFailed = 0;
    for (auto& view : {banner, mrec}) {
        view->OnBannerAdLoaded.subscribe([&] { ++bannersLoaded; });
        view->OnBannerAdLoadFailed.subscribe([&](const gma::LoadAdError&) { ++bannersFailed; });
        view->LoadAd({});
    }
    for (int i = 0; i < 20; ++i) load(AdFormat::Interstitial, kUnit);  // the draws do not touch test units
    frame(1.0);
    EXPECT_TRUE(interstitial->ad);
    EXPECT_TRUE(rewarded->ad);
    EXPECT_TRUE(appOpen->ad);
    // Successes and failures are counted apart, so two loads together with a stray failure would
    // not pass.
    EXPECT_EQ(bannersLoaded, 2);
    EXPECT_EQ(bannersFailed, 0);
}

TEST_F(DesktopMobileAdsTest, ShowFailuresArriveAsFailedEvents) {
    auto first = loadReady(AdFormat::Interstitial);
    auto second = loadReady(AdFormat::Interstitial);
    show(*first);
    show(*second);  // a panel is already up
    frame(now + 0.1);
    EXPECT_EQ(second->failed, 1);
    EXPECT_EQ(second->failMessage, "Another full-screen ad is already showing.");
    // A refusal must not use up the ad, so the game can show it again once the first panel is
    // closed.
    EXPECT_TRUE(second->ad->CanShowAd()) << "a refused show leaves the ad unused";
    EXPECT_EQ(ads->presentation().fullScreen->unitId, kUnit);

    // The interstitial has run its 5 s, so the close below is accepted.
    frame(now + 5.0);
    ads->closeFullScreen();
    // No frame has run since the close, yet the refusal is about the used ad and not about an open
    // panel. Closing therefore frees the screen at once, and only its event waits for the queue.
    show(*first);  // used up
    frame(now + 0.1);
    EXPECT_EQ(first->failed, 1);
    EXPECT_EQ(first->failMessage, "The ad has already been shown.");
    EXPECT_FALSE(ads->presentation().fullScreen);
}

TEST_F(DesktopMobileAdsTest, DestroyingAShownAdTakesItsPanelDownWithoutEvents) {
    auto record = loadReady(AdFormat::Rewarded);
    show(*record);
    // The panel is gone right after the call, with no frame in between.
    record->ad->Destroy();
    EXPECT_FALSE(ads->presentation().fullScreen);
    // Twenty seconds is twice the length of a rewarded ad, so a payout or close still pending
    // would have arrived. The counters only go up, which is why a zero sum means that each one is
    // zero.
    frame(now + 20.0);
    EXPECT_EQ(record->closed + record->rewards + record->failed, 0);
    EXPECT_FALSE(record->ad->CanShowAd());
}

TEST_F(DesktopMobileAdsTest, AdsOutlivingTheirNetworkAreInertAndQueuedCallbacksAreDropped) {
    auto held = loadReady(AdFormat::Interstitial);
    auto pending = load(AdFormat::Interstitial, kUnit);
    // Only the update is run, without the drain, to leave a finished result in the queue while the
    // network is destroyed. Draining afterwards must not call back into the dead network.
    ads->update(now + 1.0);  // the result is queued, not delivered
    ads.reset();
    queue.drain();
    EXPECT_EQ(pending->loadCallbacks, 0);
    EXPECT_FALSE(held->ad->CanShowAd());
    // The ad object is still held by the test. Showing it now has to end in an error line, because
    // there is no network left to put up a panel.
    show(*held);
    EXPECT_FALSE(log.errorLines().empty());
}

TEST_F(DesktopMobileAdsTest, InitializeCompletesThroughTheQueue) {
    int completions = 0;
    ads->Initialize([&](const gma::InitializationStatus& status) {
        // The check below runs only if the callback does, so the count is what proves that it ran.
        ++completions;
        EXPECT_FALSE(status.AdapterStatusMap.empty());
    });
    frame(0.4);
    EXPECT_EQ(completions, 0);
    // Start-up is due at 0.5. The update only queues the callback, which keeps it out of the
    // middle of the network's own work; the drain then runs it.
    ads->update(0.5);
    EXPECT_EQ(completions, 0) << "not before the drain";
    queue.drain();
    EXPECT_EQ(completions, 1);
    // A second call once start-up is complete still gets its callback, and within 0.1 s instead of
    // the half second.
    ads->Initialize([&](const gma::InitializationStatus&) { ++completions; });
    frame(0.6);
    EXPECT_EQ(completions, 2);
}

TEST_F(DesktopMobileAdsTest, BannerViewsMoveHideAndLoadAsTheGameAsks) {
    const adsdk::ScreenSize screen{1080, 1920, 3};
    // The view is visible from its creation but has nothing to draw until LoadAd is called and has
    // ended.
    auto view = ads->CreateBannerView(kUnit, gma::AdSize::Banner, gma::AdPosition::Top);
    int loaded = 0;
    view->OnBannerAdLoaded.subscribe([&] { ++loaded; });
    gma::AdRequest request;
    // The extras belong to the request, and they appear in the view's state and in its label once
    // this load is done.
    request.Extras["collapsible"] = "top";
    view->LoadAd(request);

    auto banners = ads->presentation().banners;
    ASSERT_EQ(banners.size(), 1u);
    EXPECT_TRUE(banners[0].visible);
    EXPECT_FALSE(banners[0].loaded);
    // There is no response information before a load has succeeded, so callers have to test for it
    // first.
    EXPECT_FALSE(view->GetResponseInfo());

    frame(1.0);
    EXPECT_EQ(loaded, 1);
    ASSERT_TRUE(view->GetResponseInfo());
    EXPECT_FALSE(view->GetResponseInfo()->ToString().empty());
    banners = ads->presentation().banners;
    EXPECT_TRUE(banners[0].loaded);
    EXPECT_EQ(banners[0].extras.at("collapsible"), "top");
    // At three pixels per dp, 320 x 50 becomes 960 x 150, and centring leaves (1080 - 960) / 2 =
    // 60 on the left.
    EXPECT_EQ(banners[0].rectIn(screen), (adsdk::RectPx{60, 0, 960, 150}));
    EXPECT_EQ(banners[0].label(), "AdMob banner 320x50 Top collapsible=top");

    view->SetPosition(gma::AdPosition::BottomRight);
    view->Hide();
    banners = ads->presentation().banners;
    EXPECT_FALSE(banners[0].visible);
    EXPECT_EQ(banners[0].positionName, "BottomRight");
    // The position is applied although the view is hidden: 1080 - 960 = 120 from the left and 1920
    // - 150 = 1770 from the top.
    EXPECT_EQ(banners[0].rectIn(screen), (adsdk::RectPx{120, 1770, 960, 150}));
    view->Show();
    EXPECT_TRUE(ads->presentation().banners[0].visible);

    view->Destroy();
    EXPECT_TRUE(ads->presentation().banners.empty());
    // Destroying ends the drawing, not the object, which the test still holds. A call on it is
    // logged and changes nothing.
    view->Show();
    EXPECT_TRUE(log.contains("ADMOB: Show on destroyed banner view " + adsdk::UnitLabel::of(kUnit) + " ignored"));
}

TEST_F(DesktopMobileAdsTest, OnlyTheNewestBannerLoadCounts) {
    auto config = baseConfig();
    config.fillRate = 0.0;
    make(config);
    auto view = ads->CreateBannerView(kUnit, gma::AdSize::Banner, gma::AdPosition::Top);
    std::vector<std::string> errors;
    view->OnBannerAdLoadFailed.subscribe([&](const gma::LoadAdError& error) { errors.push_back(error.Message); });
    view->LoadAd({});
    frame(0.5);
    ads->failNextLoads(1, "first");  // the first load ends at 1.0 with "first" ...
    view->LoadAd({});                // ... but this newer load replaces it
    frame(1.0);
    EXPECT_TRUE(errors.empty());
    frame(1.5);
    // The second load began at 0.5 and so ended at 1.5. That it says "No fill" shows where the
    // forced failure went: to the replaced load, which ended silently at 1.0.
    EXPECT_EQ(errors, std::vector<std::string>{"No fill"});
    EXPECT_FALSE(view->loaded());
}

TEST_F(DesktopMobileAdsTest, AdaptiveAndMediumRectangleViewsHaveTheirSizes) {
    const adsdk::ScreenSize portrait{1080, 2340, 3};  // 360 x 780 dp
    auto adaptive = ads->CreateBannerView(
        kUnit, gma::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(gma::AdSize::FullWidth),
        gma::AdPosition::Bottom);
    auto mrec = ads->CreateBannerView(kUnit, gma::AdSize::MediumRectangle, gma::AdPosition::TopLeft);
    auto banners = ads->presentation().banners;
    ASSERT_EQ(banners.size(), 2u);
    // Both come from the same call, and the size alone makes the second one an MRec. Neither has
    // been loaded, so position and size do not depend on an ad.
    EXPECT_EQ(banners[0].format, AdFormat::Banner);
    // The adaptive height of 56 dp is 168 px at this density, so the top edge lies at 2340 - 168 =
    // 2172. The rectangle below is 300 x 250 dp, or 900 x 750 px.
    EXPECT_EQ(banners[0].rectIn(portrait), (adsdk::RectPx{0, 2340 - 56 * 3, 1080, 56 * 3}));
    EXPECT_EQ(banners[1].format, AdFormat::MRec);
    EXPECT_EQ(banners[1].rectIn(portrait), (adsdk::RectPx{0, 0, 900, 750}));

    // The test held the last reference, so the network must not keep a view alive by itself. The
    // copied list above holds states, not views, and does not matter here.
    adaptive.reset();  // a view the game lets go of is no longer drawn
    EXPECT_EQ(ads->presentation().banners.size(), 1u);
}

TEST_F(DesktopMobileAdsTest, TheDebugLogTellsWhatTheNetworkDid) {
    auto record = loadReady(AdFormat::Interstitial, gma::kTestInterstitialUnit);
    show(*record);
    frame(now + 5.0);
    ads->closeFullScreen();
    // The lines are built from the same label that the network logs, so the texts can match while
    // the id itself stays out of them.
    const std::string what = "interstitial " + adsdk::UnitLabel::of(gma::kTestInterstitialUnit);
    for (const std::string& line : {"ADMOB: loading " + what, "ADMOB: " + what + " loaded", "ADMOB: showing " + what,
                                    "ADMOB: " + what + " watched to the end", "ADMOB: " + what + " closed"})
        EXPECT_TRUE(log.contains(line)) << line;
    for (const auto& line : log.lines())  // unit ids are settings: no log line shows one
        EXPECT_EQ(line.text.find(gma::kTestInterstitialUnit), std::string::npos) << line.text;
}

}  // namespace
