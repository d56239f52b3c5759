// The desktop AppLovin MAX SDK: start-up with a key it never logs, load ->
// ready -> show -> hidden or reward for each full-screen format, failures with
// their error texts, the latency, and banners and MRECs created, positioned,
// shown, hidden, refreshed and destroyed, all seen through events delivered at
// drain time.
#include "engine/core/Log.h"
#include "services/ads/sdk/UnitLabel.h"
#include "services/ads/sdk/applovin/DesktopMaxSdk.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using adsdk::AdFormat;
using applovin::AdViewPosition;
using applovin::ErrorCode;

// The length matters: the start-up line reports these 86 characters as a count, in place of the
// key itself.
constexpr const char* kSdkKey =
    "k3Y_Secret-abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_0123456789a";
constexpr const char* kUnit = "0123456789abcdef";
constexpr const char* kBanner = "fedcba9876543210";

// Every event the game saw, as text, in order.
class EventLog {
public:
    // The handlers keep a pointer to this object, so it has to stay at one address for as long as
    // the SDK can raise events.
    explicit EventLog(applovin::MaxSdkCallbacks& c) {
        c.OnSdkInitializedEvent.subscribe([this](const applovin::SdkConfiguration&) { add("initialised"); });
        watch(c.Interstitial, "interstitial");
        watch(c.Rewarded, "rewarded");
        watch(c.AppOpen, "app-open");
        // The reward is subscribed apart from the shared full-screen events, because only the
        // rewarded format has it.
        c.Rewarded.OnAdReceivedRewardEvent.subscribe(
            [this](const std::string& unit, const applovin::Reward&, const applovin::AdInfo&) { add("rewarded reward " + unit); });
        watchView(c.Banner, "banner");
        watchView(c.MRec, "mrec");
    }
    // Taking the list also empties it, so each check sees just what arrived since the one before.
    // An event that a test forgets to take turns up in its next comparison.
    std::vector<std::string> take() { return std::exchange(events_, {}); }
    // Codes and messages are not cleared by take(); they grow for the life of the log, so a test
    // can check a whole run of failures at its end.
    std::vector<ErrorCode> codes;
    std::vector<std::string> messages;

private:
    void add(std::string event) { events_.push_back(std::move(event)); }
    // One call adds to both lists, so the same index in codes and messages belongs to the same
    // failure. It is not an index into the events, which also hold successes.
    void failed(const std::string& event, const applovin::ErrorInfo& error) {
        add(event);
        codes.push_back(error.Code);
        messages.push_back(error.Message);
    }
    // The handlers copy the name because the parameter is gone once this returns, while they run
    // much later.
    void watch(applovin::FullScreenAdEvents& e, const std::string& name) {
        e.OnAdLoadedEvent.subscribe([this, name](const std::string& u, const applovin::AdInfo&) { add(name + " loaded " + u); });
        e.OnAdLoadFailedEvent.subscribe(
            [this, name](const std::string& u, const applovin::ErrorInfo& error) { failed(name + " load failed " + u, error); });
        e.OnAdHiddenEvent.subscribe([this, name](const std::string& u, const applovin::AdInfo&) { add(name + " hidden " + u); });
        e.OnAdDisplayFailedEvent.subscribe(
            [this, name](const std::string& u, const applovin::ErrorInfo& error, const applovin::AdInfo&) {
                failed(name + " display failed " + u, error);
            });
    }
    // Banners and MRECs have no hidden or display-failed event to follow here, so only the two
    // load results are recorded.
    void watchView(applovin::AdViewEvents& e, const std::string& name) {
        e.OnAdLoadedEvent.subscribe([this, name](const std::string& u, const applovin::AdInfo&) { add(name + " loaded " + u); });
        e.OnAdLoadFailedEvent.subscribe(
            [this, name](const std::string& u, const applovin::ErrorInfo& error) { failed(name + " load failed " + u, error); });
    }
    std::vector<std::string> events_;
};

adsdk::DesktopAdConfig baseConfig() { return sdktest::pinnedAdConfig(); }

using Strings = std::vector<std::string>;

class DesktopMaxSdkTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::Log::setConsoleEnabled(false);
        make(baseConfig());
    }
    // Tests call this again to start over with another configuration. The log comes last because
    // it subscribes to the new SDK's callbacks, and with it the codes and messages start empty.
    // The clock and the queue are kept, so times go on from the current value.
    void make(const adsdk::DesktopAdConfig& config) {
        events.reset();
        max = std::make_unique<applovin::DesktopMaxSdk>(queue, config);
        events = std::make_unique<EventLog>(max->Callbacks());
    }
    // The order is that of a game frame: update() moves the SDK's time and queues what has become
    // due, then the drain delivers it. Results due in this frame are therefore seen in this frame.
    void frame(double time) {
        now = time;
        max->update(now);
        queue.drain();
    }
    // Start-up takes half a second. Tests take earlier events first, because exactly one event is
    // expected here. A failed assertion in a helper leaves only the helper, not the calling test.
    void initialise() {
        max->SetSdkKey(kSdkKey);
        max->InitializeSdk();
        frame(now + 0.5);
        ASSERT_EQ(events->take(), Strings{"initialised"});
    }
    void load(AdFormat format, const std::string& unit) {
        if (format == AdFormat::Interstitial) max->LoadInterstitial(unit);
        if (format == AdFormat::Rewarded) max->LoadRewardedAd(unit);
        if (format == AdFormat::AppOpen) max->LoadAppOpenAd(unit);
    }
    // A format that is neither interstitial nor rewarded is asked about as an app-open ad.
    bool ready(AdFormat format, const std::string& unit) {
        if (format == AdFormat::Interstitial) return max->IsInterstitialReady(unit);
        if (format == AdFormat::Rewarded) return max->IsRewardedAdReady(unit);
        return max->IsAppOpenAdReady(unit);
    }
    void show(AdFormat format, const std::string& unit) {
        if (format == AdFormat::Interstitial) max->ShowInterstitial(unit);
        if (format == AdFormat::Rewarded) max->ShowRewardedAd(unit);
        if (format == AdFormat::AppOpen) max->ShowAppOpenAd(unit);
    }

    eng::LogCapture log;
    // Members are destroyed in reverse order, so being declared before the SDK lets the queue
    // outlive the SDK that posts to it.
    eng::DispatchQueue queue;
    std::unique_ptr<applovin::DesktopMaxSdk> max;
    std::unique_ptr<EventLog> events;
    double now = 0;
};

TEST_F(DesktopMaxSdkTest, StartsOnlyWithAKeyAndNeverLogsIt) {
    max->InitializeSdk();
    // Five seconds is ten times the start-up delay, so the silence means that the start was
    // refused and not merely late. The refusal does not stick: the same SDK starts below once it
    // has a key.
    frame(5.0);
    EXPECT_TRUE(events->take().empty());
    EXPECT_FALSE(max->IsInitialized());
    EXPECT_TRUE(log.contains("APPLOVIN: InitializeSdk without an SDK key; the SDK stays uninitialised"));

    max->SetSdkKey(kSdkKey);
    max->InitializeSdk();
    // The call was made at 5.0 and start-up takes 0.5 s, so 5.4 is still too early and 5.5 is the
    // first moment that counts.
    frame(5.4);
    EXPECT_FALSE(max->IsInitialized());
    max->update(5.5);
    EXPECT_FALSE(max->IsInitialized()) << "the state turns with the event, at drain time";
    queue.drain();
    EXPECT_TRUE(max->IsInitialized());
    EXPECT_EQ(events->take(), Strings{"initialised"});

    for (const auto& line : log.lines()) EXPECT_EQ(line.text.find(kSdkKey), std::string::npos) << line.text;
    EXPECT_TRUE(log.contains("APPLOVIN: SDK key set (86 characters)"));
}

TEST_F(DesktopMaxSdkTest, EachFullScreenFormatLoadsShowsAndHides) {
    initialise();
    const struct {
        AdFormat format;
        std::string name;
        bool watch;  // watched to the end, or closed as soon as the button allows
    } cases[] = {
        {AdFormat::Interstitial, "interstitial", true}, {AdFormat::Interstitial, "interstitial", false},
        {AdFormat::Rewarded, "rewarded", true},         {AdFormat::Rewarded, "rewarded", false},
        {AdFormat::AppOpen, "app-open", true},
    };
    // The cases share one SDK and one unit, so each pass also proves that the one before left
    // neither a panel nor a ready ad behind.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + (c.watch ? " watched" : " closed early"));
        const bool rewarded = c.format == AdFormat::Rewarded;
        load(c.format, kUnit);
        // The two steps lie on either side of the one-second load latency: 0.9 s is too early, and
        // 0.1 s more completes the load.
        frame(now + 0.9);
        EXPECT_FALSE(ready(c.format, kUnit));
        frame(now + 0.1);
        EXPECT_EQ(events->take(), Strings{c.name + " loaded " + kUnit});
        EXPECT_TRUE(ready(c.format, kUnit));

        show(c.format, kUnit);
        EXPECT_FALSE(ready(c.format, kUnit)) << "a shown ad is used up";
        auto panel = max->presentation().fullScreen;
        ASSERT_TRUE(panel);
        EXPECT_EQ(panel->network, "AppLovin MAX");
        EXPECT_EQ(panel->format, c.format);
        EXPECT_EQ(panel->rewarded, rewarded);

        const double shownAt = now;
        // A rewarded ad runs for 10 s and the others for 5 s, which is what the watched cases
        // wait. The others close at 2 s, enough for the close button but not for the reward.
        frame(shownAt + (c.watch ? (rewarded ? 10.0 : 5.0) : 2.0));
        EXPECT_TRUE(max->closeFullScreen());
        frame(now + 0.1);
        Strings expected;
        // A reward is expected only for a rewarded ad watched to its end, and it comes before the
        // hidden event. Game code may thus treat hidden as the last word on an ad.
        if (rewarded && c.watch) expected.push_back(c.name + " reward " + kUnit);
        expected.push_back(c.name + " hidden " + kUnit);
        EXPECT_EQ(events->take(), expected);
        EXPECT_FALSE(max->presentation().fullScreen);
    }
}

TEST_F(DesktopMaxSdkTest, FailuresArriveAsEventsWithTheirCodesAndTexts) {
    load(AdFormat::Interstitial, kUnit);  // before start-up
    frame(0.1);
    // The failure comes as an event rather than from the call. It has to be taken now, since
    // initialise() expects to find its own event alone.
    EXPECT_EQ(events->take(), Strings{std::string("interstitial load failed ") + kUnit});
    initialise();

    show(AdFormat::Rewarded, kUnit);  // nothing loaded
    max->failNextLoads(1, "Timed out");
    load(AdFormat::Rewarded, kUnit);
    frame(now + 1.0);
    // Both results arrive in one frame, but in order: the show was refused with nothing loaded,
    // while the load needed its second to end.
    EXPECT_EQ(events->take(), (Strings{std::string("rewarded display failed ") + kUnit,
                                       std::string("rewarded load failed ") + kUnit}));

    load(AdFormat::Interstitial, kUnit);
    load(AdFormat::AppOpen, kUnit);
    frame(now + 1.0);
    // The two loaded events are thrown away here so that the next check holds only what the two
    // shows cause.
    events->take();
    show(AdFormat::Interstitial, kUnit);
    show(AdFormat::AppOpen, kUnit);  // a panel is already up
    frame(now + 0.1);
    EXPECT_EQ(events->take(), Strings{std::string("app-open display failed ") + kUnit});
    EXPECT_TRUE(max->IsAppOpenAdReady(kUnit)) << "a refused show leaves the ad ready";

    // The codes follow the calls: the load before start-up, the show with nothing loaded, the
    // forced load failure and the show over an open panel. The forced failure is therefore index
    // 2, the one whose message is checked next.
    EXPECT_EQ(events->codes, (std::vector<ErrorCode>{ErrorCode::SdkNotInitialized, ErrorCode::FullscreenAdNotReady,
                                                     ErrorCode::Unspecified, ErrorCode::FullscreenAdAlreadyShowing}));
    EXPECT_EQ(events->messages[2], "Timed out");

    auto config = baseConfig();
    // With a fill rate of zero an ordinary load cannot fill. A new SDK is needed for the new
    // configuration, and its new log starts without the four codes above.
    config.fillRate = 0.0;
    make(config);
    initialise();
    load(AdFormat::Interstitial, kUnit);
    frame(now + 1.0);
    EXPECT_EQ(events->take(), Strings{std::string("interstitial load failed ") + kUnit});
    EXPECT_EQ(events->codes.back(), ErrorCode::NoFill);
    EXPECT_EQ(events->messages.back(), "No fill");
}

TEST_F(DesktopMaxSdkTest, LoadsCompleteAfterTheConfiguredLatency) {
    for (double latency : {0.0, 0.5, 4.0}) {
        SCOPED_TRACE(latency);
        auto config = baseConfig();
        config.loadLatencySeconds = latency;
        make(config);
        initialise();
        load(AdFormat::Rewarded, kUnit);
        load(AdFormat::Rewarded, kUnit);  // a second load while one is running is ignored
        if (latency > 0) {
            frame(now + latency * 0.9);
            EXPECT_FALSE(max->IsRewardedAdReady(kUnit));
            // The clock has already moved by nine tenths of the latency, so the last tenth
            // completes it: for 0.5 s the steps are 0.45 and 0.05.
            frame(now + latency * 0.1);
        } else {
            // With no latency the result still waits for an update and a drain, but time need not
            // move between the two.
            frame(now);
        }
        // One event for two calls shows that the second load was not queued behind the first.
        EXPECT_EQ(events->take(), Strings{std::string("rewarded loaded ") + kUnit});
    }
}

TEST_F(DesktopMaxSdkTest, BannerIsCreatedHiddenThenShownMovedAndDestroyed) {
    initialise();
    const adsdk::ScreenSize screen{720, 1280, 2};  // 360 x 640 dp
    max->CreateBanner(kBanner, AdViewPosition::TopCenter);
    max->SetBannerBackgroundColor(kBanner, {0, 0, 0, 1});
    // This is a copy of the view's state at this moment, so it has to be read again after each
    // change.
    auto banner = max->presentation().banners.at(0);
    EXPECT_FALSE(banner.visible);
    EXPECT_FALSE(banner.loaded);
    EXPECT_EQ(banner.background, (std::array<float, 4>{0, 0, 0, 1}));

    // Nobody asked for a load: creating the banner starts one by itself, and it runs while the
    // banner is hidden.
    frame(now + 1.0);
    EXPECT_EQ(events->take(), Strings{std::string("banner loaded ") + kBanner});
    max->SetBannerExtraParameter(kBanner, "adaptive_banner", "true");
    max->UpdateBannerPosition(kBanner, AdViewPosition::BottomCenter);
    max->ShowBanner(kBanner);
    banner = max->presentation().banners.at(0);
    EXPECT_TRUE(banner.visible && banner.loaded);
    EXPECT_EQ(banner.positionName, "BottomCenter");
    // At two pixels per dp the 56 dp height is 112 px, so the top edge lies at 1280 - 112 = 1168
    // and the width is the full 720.
    EXPECT_EQ(banner.rectIn(screen), (adsdk::RectPx{0, 1280 - 56 * 2, 720, 56 * 2})) << "full-width adaptive";

    max->SetBannerExtraParameter(kBanner, "adaptive_banner", "false");
    max->UpdateBannerPosition(kBanner, AdViewPosition::TopRight);
    // Without the adaptive size the banner is 320 x 50 dp, or 640 x 100 px, and its right
    // alignment puts the left edge at 720 - 640 = 80.
    EXPECT_EQ(max->presentation().banners.at(0).rectIn(screen), (adsdk::RectPx{80, 0, 640, 100}));
    max->HideBanner(kBanner);
    EXPECT_FALSE(max->presentation().banners.at(0).visible);

    max->DestroyBanner(kBanner);
    // A hidden banner stays in the list with its flag off, while a destroyed one leaves it.
    // Showing it afterwards only logs a line and does not bring it back.
    EXPECT_TRUE(max->presentation().banners.empty());
    max->ShowBanner(kBanner);
    EXPECT_TRUE(log.contains("APPLOVIN: Show for banner " + adsdk::UnitLabel::of(kBanner) + " that was never created; ignored"));
}

TEST_F(DesktopMaxSdkTest, AdViewsRefreshThemselvesAndReportEachResult) {
    auto config = baseConfig();
    config.fillRate = 0.0;
    make(config);
    max->CreateMRec(kBanner, AdViewPosition::TopLeft);  // before start-up: fails, retried at the refresh
    frame(0.1);
    EXPECT_EQ(events->take(), Strings{std::string("mrec load failed ") + kBanner});
    initialise();
    // The failure came at 0.1, so the retry is due at 30.1. Start-up in between does not bring it
    // forward, and 30.0 is just too early.
    frame(30.0);
    EXPECT_TRUE(events->take().empty()) << "the refresh comes 30 s after the last result";
    // The refresh only starts a load here; its result needs the one-second latency and comes at
    // 31.1. The next refresh counts from that result, so it starts at 61.1 and reports at 62.1.
    frame(30.1);  // refresh: still no fill
    frame(31.1);
    EXPECT_EQ(events->take(), Strings{std::string("mrec load failed ") + kBanner});
    frame(61.1);
    frame(62.1);
    EXPECT_EQ(events->take(), Strings{std::string("mrec load failed ") + kBanner});
    EXPECT_EQ(events->codes.back(), ErrorCode::NoFill);

    auto filling = baseConfig();
    make(filling);
    initialise();
    max->CreateMRec(kBanner, AdViewPosition::TopLeft);
    // The first load ends after 1 s, the refresh starts 30 s later and ends after 1 s more, which
    // makes the two loaded events below. The view has not been shown yet, so refreshing does not
    // depend on being visible.
    frame(now + 1.0);
    frame(now + 30.0);
    frame(now + 1.0);
    EXPECT_EQ(events->take(), (Strings{std::string("mrec loaded ") + kBanner, std::string("mrec loaded ") + kBanner}));
    max->UpdateMRecPosition(kBanner, AdViewPosition::BottomRight);
    max->ShowMRec(kBanner);
    auto mrec = max->presentation().banners.at(0);
    EXPECT_EQ(mrec.format, AdFormat::MRec);
    // At one pixel per dp the 300 x 250 view sits at 1000 - 300 = 700 and 2000 - 250 = 1750.
    EXPECT_EQ(mrec.rectIn({1000, 2000, 1}), (adsdk::RectPx{700, 1750, 300, 250}));
    max->DestroyMRec(kBanner);
    frame(now + 40.0);
    EXPECT_TRUE(events->take().empty()) << "a destroyed view neither refreshes nor reports";
}

}  // namespace
