// The ad handler's start-up and full-screen formats: the launch sequence and
// the test-unit step before the 2-second point, registration, priorities
// with fallback, both networks' retries, the app-open ads and payouts.
#include "ServicesFixture.h"

#include <algorithm>

#include "services/ads/AdManager.h"
#include "tests/support/Payer.h"

namespace servicestest {
namespace {

using services::AdManager;
using services::AdsHandler;

using testsupport::Payer;

// Compares whole strings: a recorded load carries its unit id after the name, so it is counted
// only when the id is passed too.
int countOf(const std::vector<std::string>& calls, const std::string& call) {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

class AdsHandlerTest : public ServicesFixture {
protected:
};

// The steps at 1.9 s and 2.1 s bracket the start of the networks. Switching the test units on in
// between shows that the ids are replaced at the 2-second point and not when the handler is made.
TEST_F(AdsHandlerTest, TheNetworksStartTwoSecondsAfterTheFirstFrameWithTestUnitsSetBefore) {
    auto& handler = makeHandler();
    frame();
    EXPECT_EQ(AdsHandler::Singleton.get(), &handler);
    seconds(1.9);
    EXPECT_TRUE(admob->calls().empty());
    EXPECT_TRUE(max->calls().empty());
    AdsHandler::EnableTestIDS = true;  // applied before the 2-second point
    seconds(0.2);
    EXPECT_EQ(max->calls(), (std::vector<std::string>{"SetSdkKey", "InitializeSdk"}));
    EXPECT_EQ(max->sdkKey(), testSettings().AppLovinSdkKey);
    // Initialize stands alone here because AdMob loads wait for its completion, which the test
    // triggers further down.
    EXPECT_EQ(admob->calls(), (std::vector<std::string>{"Initialize"}));
    EXPECT_EQ(handler.AdmobOpenAppID, gma::kTestAppOpenUnit);
    EXPECT_EQ(handler.AdmobInterstitialID, gma::kTestInterstitialUnit);
    EXPECT_EQ(handler.AdmobRewardedID, gma::kTestRewardedUnit);
    EXPECT_EQ(handler.AdmobBannerID, gma::kTestBannerUnit);
    EXPECT_EQ(handler.AdmobBannerID_Right, gma::kTestBannerUnit);
    // The MREC unit takes the banner's test id; it has none of its own here.
    EXPECT_EQ(handler.AdmobMRECID, gma::kTestBannerUnit);
    EXPECT_EQ(handler.AppLovinInterstitialID, testSettings().AppLovinInterstitialID) << "AppLovin ids stay";

    admob->completeInitialization();
    frame();
    EXPECT_EQ(admob->loadCount(gma::kTestInterstitialUnit), 1) << "AdMob loads use the test units";
    EXPECT_EQ(admob->loadCount(gma::kTestRewardedUnit), 1);
    // Scans every captured line, whichever step wrote it, for the AppLovin key and the
    // interstitial id.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.text.find(testSettings().AppLovinSdkKey), std::string::npos) << "no key in a log line";
        EXPECT_EQ(line.text.find(testSettings().AppLovinInterstitialID), std::string::npos) << line.text;
    }
}

TEST_F(AdsHandlerTest, ALaterTestUnitSwitchChangesNothing) {
    // The started handler is already past the 2-second point where test ids are applied, so the
    // configured id must survive the switch.
    auto& handler = startedHandler();
    AdsHandler::EnableTestIDS = true;
    seconds(3.0);
    EXPECT_EQ(handler.AdmobInterstitialID, testSettings().AdmobInterstitialID);
}

TEST_F(AdsHandlerTest, AdmobStartUpLoadsInOrderAndTheAppOpenAdOnlyWhenAllowedThen) {
    startedHandler();
    const auto& calls = admob->calls();
    const auto s = testSettings();
    // Guards the indexing below. Entry 0 is Initialize, so the loads begin at entry 1.
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[1], "LoadInterstitialAd " + s.AdmobInterstitialID) << "no app-open ad: CanAppOpen was false";
    EXPECT_EQ(calls[2], "LoadRewardedAd " + s.AdmobRewardedID);
    // The flag is read when AdMob's start-up completes, which has already happened, so five more
    // seconds bring no app-open load.
    AdsHandler::CanAppOpen = true;  // too late for this run
    seconds(5.0);
    EXPECT_EQ(admob->loadCount(s.AdmobOpenAppID), 0);
}

TEST_F(AdsHandlerTest, AnAllowedAppOpenAdIsShownAsSoonAsItLoadsAndNotReloaded) {
    // Has to be set before the handler starts, because the flag is looked at once, on AdMob's
    // completion. The app-open load then comes ahead of the interstitial and rewarded ones.
    AdsHandler::CanAppOpen = true;
    startedHandler();
    const auto s = testSettings();
    EXPECT_EQ(admob->calls()[1], "LoadAppOpenAd " + s.AdmobOpenAppID);
    ASSERT_TRUE(admob->fillLoad(s.AdmobOpenAppID));
    // Nobody asks for the ad to be shown: the filled load alone puts it on screen by the next
    // frame.
    frame();
    ASSERT_TRUE(admob->showing());
    EXPECT_EQ(admob->showing()->format, adsdk::AdFormat::AppOpen);
    admob->closeShow();
    // The wait gives a reload time to appear. The count stays at 1, unlike AppLovin's app-open ad,
    // which loads its next one after being hidden.
    seconds(2.0);
    EXPECT_EQ(admob->loadCount(s.AdmobOpenAppID), 1);
}

TEST_F(AdsHandlerTest, ASecondHandlerRemovesOnlyItsComponent) {
    auto& first = makeHandler();
    frame();
    auto& other = scene->createObject("Second");
    auto& payer = other.addComponent<Payer>();
    other.addComponent<AdsHandler>();
    // The handle can be tested even if the object has been destroyed, which a plain reference
    // could not.
    eng::Handle<Payer> keeps(&payer);
    frame();
    frame();
    EXPECT_EQ(AdsHandler::Singleton.get(), &first);
    EXPECT_TRUE(keeps) << "the object and its other components stay";
    EXPECT_EQ(other.getComponent<AdsHandler>(), nullptr);
    // Three seconds take both handlers past their 2-second point, so a second start-up would show
    // as a second InitializeSdk.
    seconds(3.0);
    EXPECT_EQ(countOf(max->calls(), "InitializeSdk"), 1) << "the removed handler starts nothing";
}

// Which network shows for each priority and readiness; a check that finds no
// ad leaves the network it asked loading one.
TEST_F(AdsHandlerTest, PrioritiesPickTheFirstNetworkAndFallBack) {
    const auto s = testSettings();
    const struct {
        const char* name;
        bool rewarded;
        int priority;
        bool admobReady, maxReady;
        const char* shown;  // "AdMob", "AppLovin" or nullptr
    } cases[] = {
        {"rewarded 1, both ready", true, 1, true, true, "AdMob"},
        {"rewarded 1, only AppLovin", true, 1, false, true, "AppLovin"},
        {"rewarded 2, both ready", true, 2, true, true, "AppLovin"},
        {"rewarded 2, only AdMob", true, 2, true, false, "AdMob"},
        {"rewarded 0", true, 0, true, true, nullptr},
        {"rewarded 3", true, 3, true, true, nullptr},
        {"interstitial 1, both ready", false, 1, true, true, "AdMob"},
        {"interstitial 1, only AppLovin", false, 1, false, true, "AppLovin"},
        {"interstitial 2, both ready", false, 2, true, true, "AppLovin"},
        {"interstitial 2, only AdMob", false, 2, true, false, "AdMob"},
        {"interstitial 2, neither", false, 2, false, false, nullptr},
        {"interstitial 0", false, 0, true, true, nullptr},
        {"interstitial 3", false, 3, true, true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one test body, so the fixture is torn down and built again by hand to
        // give each row new networks and counters. The order keeps the calls paired with the SetUp
        // before the body and the TearDown after it.
        TearDown();
        SetUp();
        // Start-up leaves a load pending on both networks for both formats. A ready network has
        // its load filled below; one that is not ready keeps it pending.
        auto& handler = startedHandler();
        const std::string admobUnit = c.rewarded ? s.AdmobRewardedID : s.AdmobInterstitialID;
        const std::string maxUnit = c.rewarded ? s.AppLovinRewardedID : s.AppLovinInterstitialID;
        if (c.admobReady) {
            ASSERT_TRUE(admob->fillLoad(admobUnit));
        }
        if (c.maxReady) {
            ASSERT_TRUE(max->fillLoad(maxUnit));
        }
        frame();
        // Counted after the fills and before the request, so any increase comes from the show
        // call.
        const int admobLoads = admob->loadCount(admobUnit);
        const int maxLoads = max->loadCount(maxUnit);
        (c.rewarded ? AdsHandler::AdsPriority_Reward : AdsHandler::AdsPriority_Interstitial) = c.priority;
        c.rewarded ? handler.ShowReward() : handler.ShowInterstitial();
        frame();
        const std::string shown = admob->showing() ? "AdMob" : max->showing() ? "AppLovin" : "";
        EXPECT_EQ(shown, c.shown ? c.shown : "");
        if (c.priority == 0 || c.priority == 3) {
            // Waits longer than AppLovin's 2 s load delay, so a delayed load would be caught too.
            seconds(2.5);
            EXPECT_EQ(admob->loadCount(admobUnit), admobLoads) << "no network is asked";
            EXPECT_EQ(max->loadCount(maxUnit), maxLoads);
        } else if (!c.shown) {
            // AdMob loads at once when its check finds nothing and AppLovin 2 s later, so 2.5 s
            // covers both.
            seconds(2.5);
            EXPECT_EQ(admob->loadCount(admobUnit), admobLoads + 1) << "both asked networks load one";
            EXPECT_EQ(max->loadCount(maxUnit), maxLoads + 1);
        } else if (!c.admobReady && std::string(c.shown) == "AppLovin") {
            // With priority 1 AdMob is asked first, starts a load and gives way to AppLovin. No
            // extra wait is needed, as its load starts inside the check.
            EXPECT_EQ(admob->loadCount(admobUnit), admobLoads + 1) << "the AdMob check started a load";
        } else if (!c.maxReady && std::string(c.shown) == "AdMob") {
            // With priority 2 AppLovin is asked first and AdMob shows instead. AppLovin's own load
            // follows after 2 s, so the count is read at 2.1 s.
            seconds(2.1);
            EXPECT_EQ(max->loadCount(maxUnit), maxLoads + 1) << "AppLovin loads 2 s later when still not ready";
        }
    }
}

TEST_F(AdsHandlerTest, PrioritiesPerFormatAreIndependent) {
    const auto s = testSettings();
    startedHandler();
    admob->fillLoad(s.AdmobInterstitialID);
    admob->fillLoad(s.AdmobRewardedID);
    max->fillLoad(s.AppLovinInterstitialID);
    max->fillLoad(s.AppLovinRewardedID);
    frame();
    // Only the interstitial priority changes. The rewarded one keeps its default, so with every ad
    // ready the interstitial comes from AppLovin and the rewarded ad still from AdMob.
    AdsHandler::AdsPriority_Interstitial = 2;
    AdManager::ShowInterstitial();
    frame();
    ASSERT_TRUE(max->showing());
    EXPECT_EQ(max->showing()->format, adsdk::AdFormat::Interstitial);
    // The first ad is taken down before the next request, so one network's ad cannot be mistaken
    // for the other's.
    max->hideShow();
    frame();
    AdManager::ShowRewarded(eng::Action([] {}));
    frame();
    ASSERT_TRUE(admob->showing());
    EXPECT_EQ(admob->showing()->format, adsdk::AdFormat::Rewarded);
}

TEST_F(AdsHandlerTest, AppLovinRetriesWaitTwoToTheAttemptsUpToSixtyFourSeconds) {
    const std::string unit = testSettings().AppLovinInterstitialID;
    auto& handler = startedHandler();
    // Fails the pending load and returns the seconds until the next one is asked for.
    auto failAndTimeRetry = [&] {
        EXPECT_TRUE(max->failLoad(unit));
        const int loads = max->loadCount(unit);
        // This frame delivers the failure, and the clock is read after it, so the measured time
        // starts where the retry delay does. The loop then advances in 0.01 s steps and gives up
        // after 100 s, well above the longest delay of 64 s.
        frame(0.01);
        const double failedAt = engine->time().time();
        while (max->loadCount(unit) == loads && engine->time().time() - failedAt < 100) frame(0.01);
        return engine->time().time() - failedAt;
    };
    // The delay is 2 to the attempt number with the exponent held at 6: attempt 1 gives 2 s,
    // attempt 6 gives 64 s and attempt 7 gives 64 s again. The tolerance of 0.02 s is two frames.
    for (double expected : {2.0, 4.0, 8.0, 16.0, 32.0, 64.0, 64.0}) EXPECT_NEAR(failAndTimeRetry(), expected, 0.02);
    // The counter itself is not capped; only the delay is.
    EXPECT_EQ(handler.AppLovinInterstitialRetryAttempt, 7);
    ASSERT_TRUE(max->fillLoad(unit));
    frame();
    EXPECT_EQ(handler.AppLovinInterstitialRetryAttempt, 0);
    // The filled load left nothing pending to fail, so a new one is requested directly. As the
    // success reset the counter to 0, its failure is attempt 1 again and waits 2 s.
    max->LoadInterstitial(unit);  // the next load, after the ad was used
    EXPECT_NEAR(failAndTimeRetry(), 2.0, 0.02);
}

// A network that answers every load with a failure at once, inside the call.
class InstantFailAds final : public gma::MobileAds {
public:
    // Completion runs before Initialize returns, so the handler's start-up code is entered from
    // inside its own call.
    void Initialize(gma::InitializationCallback done) override { done({}); }
    void LoadInterstitialAd(const std::string&, const gma::AdRequest&,
                            gma::LoadCallback<gma::InterstitialAd> done) override {
        ++loads;
        done(nullptr, gma::LoadAdError{});
    }
    void LoadRewardedAd(const std::string&, const gma::AdRequest&, gma::LoadCallback<gma::RewardedAd> done) override {
        ++loads;
        done(nullptr, gma::LoadAdError{});
    }
    void LoadAppOpenAd(const std::string&, const gma::AdRequest&, gma::LoadCallback<gma::AppOpenAd> done) override {
        // App-open loads are not counted, so the limit of two per frame concerns interstitial and
        // rewarded requests alone.
        done(nullptr, gma::LoadAdError{});
    }
    std::shared_ptr<gma::BannerView> CreateBannerView(const std::string& unitId, const gma::AdSize& size,
                                                      gma::AdPosition position) override {
        return std::make_shared<gma::BannerView>(unitId, size, position, nullptr);
    }
    int loads = 0;
};

TEST_F(AdsHandlerTest, AnAdmobNetworkThatAlwaysFailsCostsAtMostOneRequestPerFormatAndFrame) {
    auto failing = std::make_shared<InstantFailAds>();
    // The service is replaced before the handler exists, so the handler starts on this network and
    // not on the fixture's.
    engine->setService<gma::MobileAds>(failing);
    makeHandler();
    frame();
    seconds(2.05);  // AdMob starts, its completion runs inside Initialize
    // Keeps the largest number of loads seen in one frame. As each failure arrives inside the load
    // call, a retry made straight from the callback would recurse; a worst case of two shows that
    // retries wait for a later frame.
    int worst = 0;
    for (int i = 0; i < 600; ++i) {  // 10 s of frames
        const int before = failing->loads;
        frame();
        worst = std::max(worst, failing->loads - before);
    }
    EXPECT_LE(worst, 2) << "one interstitial and one rewarded request per frame at most";
    EXPECT_GE(failing->loads, 600) << "but the loads go on, without a limit";
}

TEST_F(AdsHandlerTest, AFakeNetworkFailingEveryFrameIsAskedOncePerFrame) {
    const std::string unit = testSettings().AdmobInterstitialID;
    startedHandler();
    int worst = 0;
    for (int i = 0; i < 600; ++i) {
        // Read before the failures, so a load started from inside the failure callback counts
        // towards this frame as well.
        const int before = admob->loadCount(unit);
        // Fails every pending load of the unit until none is left, so the handler faces a new
        // failure as often as it asks.
        while (admob->failLoad(unit)) {
        }
        frame();
        worst = std::max(worst, admob->loadCount(unit) - before);
    }
    EXPECT_EQ(worst, 1);
    // Half of the 600 frames is enough, which leaves room for a retry that needs two frames to
    // come round.
    EXPECT_GE(admob->loadCount(unit), 300);
}

TEST_F(AdsHandlerTest, TheAppLovinAppOpenAdShowsWhenReadyOnResume) {
    auto& handler = startedHandler();
    const std::string unit = testSettings().AppLovinOpenAppID;
    // False stands for coming back to the foreground. With no ad ready, the resume neither shows
    // nor logs anything.
    handler.ApplovinOnPause(false);
    EXPECT_FALSE(log.contains("AppLovin Open App")) << "nothing ready";
    handler.LoadAppLovinOpenAppAd();
    // A count of 1 after the explicit load also proves that neither start-up nor the empty resume
    // had asked for this ad.
    EXPECT_EQ(max->loadCount(unit), 1);
    ASSERT_TRUE(max->fillLoad(unit));
    frame();
    handler.ApplovinOnPause(true);
    EXPECT_FALSE(max->showing()) << "pausing shows nothing";
    handler.ApplovinOnPause(false);
    EXPECT_EQ(log.count("AppLovin Open App"), 1);
    ASSERT_TRUE(max->showing());
    max->hideShow();
    frame();
    EXPECT_EQ(max->loadCount(unit), 2) << "a hidden app-open ad is followed by the next load";
}

TEST_F(AdsHandlerTest, LoadAdRequestLoadsFourFormatsInOrder) {
    auto& handler = startedHandler();
    const auto s = testSettings();
    // Remembers how many calls each network has already recorded, so the comparisons skip the
    // start-up calls. No frame runs in between: the loads have to be made inside LoadAdRequest.
    const auto maxBefore = max->calls().size();
    const auto admobBefore = admob->calls().size();
    handler.LoadAdRequest();
    EXPECT_EQ(std::vector<std::string>(max->calls().begin() + static_cast<long>(maxBefore), max->calls().end()),
              (std::vector<std::string>{"LoadInterstitial " + s.AppLovinInterstitialID,
                                        "LoadRewardedAd " + s.AppLovinRewardedID}));
    std::vector<std::string> admobCalls(admob->calls().begin() + static_cast<long>(admobBefore), admob->calls().end());
    // Calls that destroy earlier ads may be mixed in with the loads; they are dropped because only
    // the order of the loads is checked.
    std::erase_if(admobCalls, [](const std::string& c) { return c.starts_with("Destroy"); });
    EXPECT_EQ(admobCalls, (std::vector<std::string>{"LoadInterstitialAd " + s.AdmobInterstitialID,
                                                    "LoadRewardedAd " + s.AdmobRewardedID}));
}

TEST_F(AdsHandlerTest, OnlyARewardedAdWatchedToTheEndPays) {
    const auto s = testSettings();
    startedHandler();
    auto& payer = scene->createObject("Payer").addComponent<Payer>();
    admob->fillLoad(s.AdmobRewardedID);
    frame();
    AdManager::ShowRewarded(eng::Action(&payer, &Payer::Pay));
    admob->closeShow();  // closed early
    frame();
    EXPECT_EQ(payer.paid, 0);
    max->fillLoad(s.AppLovinRewardedID);
    frame();
    AdManager::ShowRewarded(eng::Action(&payer, &Payer::Pay));  // AdMob is loading again: AppLovin shows
    ASSERT_TRUE(max->showing());
    max->finishShow();
    frame();
    // One payment in total also shows that the second request replaced the action of the first:
    // had both stayed on the list, this payout would have paid twice.
    EXPECT_EQ(payer.paid, 1);
}

}  // namespace
}  // namespace servicestest
