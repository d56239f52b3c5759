// Banners and MRECs: the four banner strategies with neither, one or both
// networks ready, ReCallBanner, the collapsible extra, the double banner,
// the position tables and the MREC network.
#include "ServicesFixture.h"

#include "services/ads/AdPositions.h"

namespace servicestest {
namespace {

using services::AdManager;
using services::AdPositions;
using services::AdsHandler;
using Position = AdManager::BannerPosition;
using MrecPosition = AdManager::MRECPosition;
using gma::AdPosition;
using MaxPosition = applovin::AdViewPosition;

// Helpers for tests that choose a strategy, fill AppLovin's banner and read what the two fake
// networks show. Both sides are driven by hand: an ad counts as loaded after a fill call and a
// frame.
class BannerTest : public ServicesFixture {
protected:
    // The strategy is static and must be set before the handler starts, because start-up already
    // makes the views that belong to it.
    AdsHandler& start(int strategy) {
        AdsHandler::AdsPriority_Banner = strategy;
        return startedHandler();
    }
    // An ASSERT in a helper returns from the helper alone, so after a failed fill the test goes on
    // with its failure recorded. The frame passes the fill on to the handler.
    void fillMaxBanner() {
        ASSERT_TRUE(max->fillBanner(testSettings().AppLovinBannerID));
        frame();
    }
    // Returns a copy of the state at the time of the call, so tests ask again after each step
    // instead of keeping the result. It is empty while no AppLovin banner exists.
    std::optional<applovin::FakeMaxSdk::AdViewState> maxBanner() const {
        return max->banner(testSettings().AppLovinBannerID);
    }
    // A view that was never made or has been destroyed counts as not shown, so callers needn't
    // test the pointer first.
    static bool shows(const std::shared_ptr<gma::BannerView>& view) { return view && view->visible(); }
};

TEST_F(BannerTest, StartUpMakesTheViewsOfTheStrategyAndHidesThem) {
    auto& handler = start(3);
    // The lines below dereference these four pointers, so the test has to stop here if one is
    // null.
    ASSERT_TRUE(handler.AdmobBannerAd && handler.AdmobBannerAd_Right && handler.AdmobAdaptive && handler.AdmobMRECAd);
    EXPECT_EQ(handler.AdmobBannerAd->position(), AdPosition::TopLeft);
    EXPECT_EQ(handler.AdmobBannerAd_Right->position(), AdPosition::TopRight);
    EXPECT_EQ(handler.AdmobMRECAd->position(), AdPosition::BottomLeft);
    EXPECT_TRUE(handler.AdmobMRECAd->size().isMediumRectangle());
    EXPECT_TRUE(handler.AdmobAdaptive->size().AnchoredAdaptive);
    // This covers the MREC too, since the list holds the views of both kinds; the unit ID in the
    // message tells which one failed.
    for (const auto& view : admob->bannerViews()) EXPECT_FALSE(view->visible()) << view->unitId();
    ASSERT_TRUE(maxBanner());
    EXPECT_EQ(maxBanner()->position, MaxPosition::TopCenter);
    EXPECT_FALSE(maxBanner()->visible);
    ASSERT_TRUE(maxBanner()->background);
    EXPECT_EQ(maxBanner()->background->a, 1.0f);
    EXPECT_EQ(maxBanner()->background->r, 0.0f);
}

TEST_F(BannerTest, StrategyOneWithNothingReadyRepeatsEveryReCallTimeEvenAfterAHide) {
    auto& handler = start(1);
    // Kept for comparing addresses only and never dereferenced, because ShowBanner replaces the
    // view it points to.
    const auto* before = handler.AdmobAdaptive.get();
    handler.ShowBanner(Position::Bottom);
    ASSERT_TRUE(handler.AdmobAdaptive);
    EXPECT_NE(handler.AdmobAdaptive.get(), before) << "the unloaded view is rebuilt";
    EXPECT_EQ(handler.AdmobAdaptive->position(), AdPosition::Top) << "started at the top";
    EXPECT_FALSE(maxBanner()->visible);
    AdManager::HideBanner();  // the caller hides banners within the 20 s
    // The waits lie on either side of the 20 s limit: nothing is logged after 19.9 s, and the
    // further 0.2 s crosses it.
    seconds(19.9);
    EXPECT_FALSE(log.contains("ReCallBanner :Bottom"));
    // Filled after the hide and before the repeat falls due, so the repeat is the call that finds
    // AppLovin ready and shows it at the position first asked for.
    fillMaxBanner();
    seconds(0.2);
    EXPECT_EQ(log.count("ReCallBanner :Bottom"), 1);
    EXPECT_TRUE(maxBanner()->visible) << "the repeat shows a banner although the caller hid them";
    EXPECT_EQ(maxBanner()->position, MaxPosition::BottomCenter);
    // This is longer than one whole period of 20 s, so a repeat that was still running would have
    // raised the count to 2.
    seconds(25.0);
    EXPECT_EQ(log.count("ReCallBanner :Bottom"), 1) << "a ready network ends the repeats";
}

TEST_F(BannerTest, ReCallBannerFollowsTheSettingAndNamesThePosition) {
    auto& handler = start(1);
    // Changed after start-up and before ShowBanner, which shows that the time is read when a
    // repeat is set up. The repeats fall due near 5 s and 10 s, and the checks come at about 5.1 s
    // and 10.1 s.
    handler.BannerReCallTime = 5;
    handler.ShowBanner(Position::Top);
    seconds(5.1);
    EXPECT_EQ(log.count("ReCallBanner :Top"), 1);
    seconds(5.0);
    EXPECT_EQ(log.count("ReCallBanner :Top"), 2) << "each repeat begins the next";
}

TEST_F(BannerTest, StrategyOneAndTwoPickTheReadyNetwork) {
    const auto s = testSettings();
    const struct {
        const char* name;
        int strategy;
        bool adaptiveReady, maxReady;
        const char* shown;  // "adaptive", "AppLovin", "double"
    } cases[] = {
        {"1, both ready", 1, true, true, "adaptive"},
        {"1, only AppLovin", 1, false, true, "AppLovin"},
        {"2, both ready", 2, true, true, "AppLovin"},
        {"2, only AdMob", 2, true, false, "adaptive"},
        {"2, neither", 2, false, false, "double"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // GoogleTest runs these two once around the whole test, so the loop calls them itself to
        // give each row a new handler and new fake networks. The order leaves the fixture set up
        // at the end of a row, ready for the framework's own TearDown.
        TearDown();
        SetUp();
        auto& handler = start(c.strategy);
        if (c.adaptiveReady) {
            // The adaptive view loads under the ID of the standard banner, so this is the fill
            // that sets isAdaptiveLoaded.
            ASSERT_TRUE(admob->fillBannerLoad(s.AdmobBannerID));
            frame();
            ASSERT_TRUE(handler.isAdaptiveLoaded);
        }
        if (c.maxReady) fillMaxBanner();
        handler.ShowBanner(Position::Bottom);
        // The order of the tests matters. An adaptive view may exist without an ad, so it counts
        // only when loaded; the right view of the double banner is looked at last, and its
        // existence is enough. In "2, neither" the adaptive isn't loaded and AppLovin isn't
        // visible, but the right view has been made, which gives "double".
        const std::string shown = shows(handler.AdmobAdaptive) && handler.isAdaptiveLoaded ? "adaptive"
                                  : maxBanner()->visible                                  ? "AppLovin"
                                  : handler.AdmobBannerAd_Right                            ? "double"
                                                                                           : "";
        EXPECT_EQ(shown, c.shown);
        if (shown == "adaptive") {
            EXPECT_EQ(handler.AdmobAdaptive->position(), AdPosition::Bottom);
        }
        if (shown == "AppLovin") {
            EXPECT_EQ(maxBanner()->extras.at("adaptive_banner"), "true");
        }
        if (shown == "double") {
            EXPECT_EQ(handler.AdmobBannerAd_Right->position(), AdPosition::BottomRight);
        }
    }
}

TEST_F(BannerTest, TheDoubleBannerShowsOnlyItsRightViewOnceMade) {
    auto& handler = start(3);
    // Start-up has already made both views under strategy 3, so these calls move what exists. The
    // right view goes from TopRight to BottomRight, while the left one stays hidden at TopLeft,
    // even though the position table also has a left place for Bottom.
    handler.ShowBanner(Position::Top);
    EXPECT_TRUE(shows(handler.AdmobBannerAd_Right));
    EXPECT_EQ(handler.AdmobBannerAd_Right->position(), AdPosition::TopRight);
    EXPECT_FALSE(shows(handler.AdmobBannerAd)) << "the left view is not touched";
    handler.ShowBanner(Position::Bottom);
    EXPECT_EQ(handler.AdmobBannerAd_Right->position(), AdPosition::BottomRight);
    EXPECT_EQ(handler.AdmobBannerAd->position(), AdPosition::TopLeft);
    EXPECT_EQ(handler.AdmobBannerAd_Right->unitId(), testSettings().AdmobBannerID_Right);
}

TEST_F(BannerTest, StrategyFourFallsBackToAppLovinUntilTheStandardBannerLoads) {
    const auto s = testSettings();
    auto& handler = start(4);
    admob->fillBannerLoad(s.AdmobBannerID);  // the start-up view loads; the request below finds it
    frame();
    ASSERT_TRUE(handler.isBannerLoaded);
    // Removes the loaded banner so that the next ShowBanner starts with no AdMob banner and has to
    // use AppLovin, which is filled on the next line.
    handler.DestroyAdmobBanner();  // now nothing is loaded
    fillMaxBanner();
    handler.ShowBanner(Position::BottomRight);
    ASSERT_TRUE(handler.AdmobBannerAd);
    EXPECT_EQ(handler.AdmobBannerAd->position(), AdPosition::Top) << "a new standard banner at the top";
    EXPECT_FALSE(handler.AdmobBannerAd->visible()) << "and hidden";
    EXPECT_TRUE(maxBanner()->visible);
    // BottomRight becomes BottomCenter because the fallback uses AppLovin's adaptive table; the
    // fixed table would give BottomRight.
    EXPECT_EQ(maxBanner()->position, MaxPosition::BottomCenter);

    // This load belongs to the new hidden view that the fallback made. Once it is in, the same
    // ShowBanner call picks AdMob and hides AppLovin.
    admob->fillBannerLoad(s.AdmobBannerID);
    frame();
    // Counts the lines that have both the fixed beginning and a response ID from the fake. Two are
    // expected: one from the start-up view, which was destroyed later, and one from the view that
    // replaced it.
    int loadedLines = 0;
    for (const auto& line : log.debugLines())
        loadedLines += line.starts_with("Banner View loaded an ad with response : ") && line.find("fake-") != std::string::npos;
    EXPECT_EQ(loadedLines, 2) << "each load logged with its response";
    handler.ShowBanner(Position::BottomRight);
    EXPECT_TRUE(shows(handler.AdmobBannerAd));
    EXPECT_EQ(handler.AdmobBannerAd->position(), AdPosition::TopLeft) << "a moved standard banner goes to TopLeft";
    EXPECT_FALSE(maxBanner()->visible);
}

TEST_F(BannerTest, AnUnknownStrategyHidesEveryBannerAndShowsNone) {
    auto& handler = start(1);
    fillMaxBanner();
    handler.ShowBanner(Position::Top);
    EXPECT_TRUE(maxBanner()->visible);
    // Changed while the handler runs, so the strategy is read at each ShowBanner. The value 5
    // matches no strategy, and the AppLovin banner from the call before must still be taken down.
    AdsHandler::AdsPriority_Banner = 5;
    handler.ShowBanner(Position::Top);
    EXPECT_FALSE(maxBanner()->visible);
    // MRECs are left out because ShowBanner answers for banners alone.
    for (const auto& view : admob->bannerViews())
        if (!view->size().isMediumRectangle()) {
            EXPECT_FALSE(view->visible());
        }
}

TEST_F(BannerTest, OnlyTheStandardBannerCarriesTheCollapsibleExtra) {
    // Set before start-up so that the first requests of the double and adaptive banners are made
    // with the switch on; otherwise their empty extras would prove nothing.
    AdsHandler::Collapsible_Banner = true;
    auto& handler = start(3);
    EXPECT_TRUE(handler.AdmobBannerAd->lastRequest().Extras.empty()) << "double banner";
    EXPECT_TRUE(handler.AdmobAdaptive->lastRequest().Extras.empty()) << "adaptive banner";
    // Clears the views from start-up so that ShowAdmobBanner has to make its own, with a new
    // request whose extras can be read.
    handler.DestroyAdmobBannerDouble();
    const struct {
        Position position;
        const char* value;
        AdPosition at;
    } cases[] = {{Position::TopRight, "top", AdPosition::TopRight},
                 {Position::BottomLeft, "bottom", AdPosition::BottomLeft},
                 {Position::Bottom, "bottom", AdPosition::Bottom}};
    // No load is filled here, and the positions show that each call makes a new view: BottomLeft
    // stays BottomLeft as in the table for new views, where a moved view would go to TopLeft.
    for (const auto& c : cases) {
        handler.ShowAdmobBanner(c.position);
        ASSERT_TRUE(handler.AdmobBannerAd);
        EXPECT_EQ(handler.AdmobBannerAd->position(), c.at);
        EXPECT_EQ(handler.AdmobBannerAd->lastRequest().Extras.at("collapsible"), c.value);
    }
    EXPECT_EQ(log.count("ShowAdmobBanner_Loaded"), 3);
}

TEST_F(BannerTest, ThePositionTables) {
    using P = Position;
    // One row holds what each table gives for a position. "New" is for a view being made and
    // "Moved" for one that exists, and the two can differ: a standard banner for TopRight is made
    // at TopRight but moved to TopLeft. An empty adaptiveNew means that the table has no place for
    // a new adaptive view, as in the four corners; doubleNew says only whether there is one.
    const struct {
        P p;
        AdPosition standardNew, standardMoved;
        const char* collapsible;
        std::optional<AdPosition> adaptiveNew;
        AdPosition adaptiveMoved;
        bool doubleNew;
        AdPosition doubleMovedLeft, doubleMovedRight;
        MaxPosition maxAdaptive, maxFixed;
    } rows[] = {
        {P::Top, AdPosition::Top, AdPosition::Top, "top", AdPosition::Top, AdPosition::Top, true, AdPosition::TopLeft,
         AdPosition::TopRight, MaxPosition::TopCenter, MaxPosition::TopCenter},
        {P::TopLeft, AdPosition::TopLeft, AdPosition::TopLeft, "top", std::nullopt, AdPosition::Top, false,
         AdPosition::TopLeft, AdPosition::TopRight, MaxPosition::BottomCenter, MaxPosition::TopLeft},
        {P::TopRight, AdPosition::TopRight, AdPosition::TopLeft, "top", std::nullopt, AdPosition::Top, false,
         AdPosition::TopLeft, AdPosition::TopRight, MaxPosition::BottomCenter, MaxPosition::TopRight},
        {P::Bottom, AdPosition::Bottom, AdPosition::Bottom, "bottom", AdPosition::Bottom, AdPosition::Bottom, true,
         AdPosition::BottomLeft, AdPosition::BottomRight, MaxPosition::BottomCenter, MaxPosition::BottomCenter},
        {P::BottomLeft, AdPosition::BottomLeft, AdPosition::TopLeft, "bottom", std::nullopt, AdPosition::Top, false,
         AdPosition::TopLeft, AdPosition::TopRight, MaxPosition::BottomCenter, MaxPosition::BottomLeft},
        {P::BottomRight, AdPosition::BottomRight, AdPosition::TopLeft, "bottom", std::nullopt, AdPosition::Top, false,
         AdPosition::TopLeft, AdPosition::TopRight, MaxPosition::BottomCenter, MaxPosition::BottomRight},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(AdManager::positionName(r.p));
        EXPECT_EQ(AdPositions::standardNew(r.p), r.standardNew);
        EXPECT_EQ(AdPositions::standardExisting(r.p), r.standardMoved);
        // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
        EXPECT_STREQ(AdPositions::collapsible(r.p), r.collapsible);
        EXPECT_EQ(AdPositions::adaptiveNew(r.p), r.adaptiveNew);
        EXPECT_EQ(AdPositions::adaptiveExisting(r.p), r.adaptiveMoved);
        EXPECT_EQ(AdPositions::doubleNew(r.p).has_value(), r.doubleNew);
        EXPECT_EQ(AdPositions::doubleExisting(r.p), std::make_pair(r.doubleMovedLeft, r.doubleMovedRight));
        EXPECT_EQ(AdPositions::appLovinAdaptive(r.p), r.maxAdaptive);
        EXPECT_EQ(AdPositions::appLovinFixed(r.p), r.maxFixed);
    }
    // A number outside the enum still gets a place, here TopCenter, so callers need no check of
    // their own for this table.
    EXPECT_EQ(AdPositions::appLovinFixed(static_cast<P>(9)), MaxPosition::TopCenter);

    const struct {
        // Held as a number and cast in the loop so that the last row can use 7, which is no MREC
        // position. There AdMob has no place for a new view, a view that exists goes to TopLeft
        // and AppLovin uses BottomCenter.
        int p;
        std::optional<AdPosition> admobNew;
        AdPosition admobMoved;
        MaxPosition max;
    } mrecs[] = {
        {0, AdPosition::Top, AdPosition::Top, MaxPosition::TopCenter},
        {1, AdPosition::TopLeft, AdPosition::TopLeft, MaxPosition::TopLeft},
        {2, AdPosition::TopRight, AdPosition::TopRight, MaxPosition::TopRight},
        {3, AdPosition::Bottom, AdPosition::Bottom, MaxPosition::BottomCenter},
        {4, AdPosition::BottomLeft, AdPosition::BottomLeft, MaxPosition::BottomLeft},
        {5, AdPosition::BottomRight, AdPosition::BottomRight, MaxPosition::BottomRight},
        {7, std::nullopt, AdPosition::TopLeft, MaxPosition::BottomCenter},
    };
    for (const auto& m : mrecs) {
        SCOPED_TRACE(m.p);
        const auto p = static_cast<MrecPosition>(m.p);
        EXPECT_EQ(AdPositions::admobMrecNew(p), m.admobNew);
        EXPECT_EQ(AdPositions::admobMrecExisting(p), m.admobMoved);
        EXPECT_EQ(AdPositions::appLovinMrec(p), m.max);
    }
}

TEST_F(BannerTest, TheMrecPriorityPicksTheNetwork) {
    const auto s = testSettings();
    auto& handler = start(1);
    // The test has set no priority yet, and the AdMob view, which start-up made at BottomLeft, is
    // moved and shown.
    handler.ShowMREC(MrecPosition::TopRight);
    EXPECT_TRUE(shows(handler.AdmobMRECAd));
    EXPECT_EQ(handler.AdmobMRECAd->position(), AdPosition::TopRight);
    AdManager::HideMREC();
    EXPECT_FALSE(shows(handler.AdmobMRECAd));
    EXPECT_TRUE(log.contains("HideAdmobMREC"));

    // The priority is read at each ShowMREC, so the running handler changes network with the next
    // call.
    AdsHandler::AdsPriority_MREC = 2;
    handler.ShowMREC(MrecPosition::Bottom);
    EXPECT_FALSE(max->mrec(s.AppLovinMRECID)) << "no step of start-up makes the AppLovin MREC";
    // The AppLovin MREC has to be made by this call first; ShowMREC doesn't make it, as the check
    // above shows.
    handler.InitializeAppLovinMRecAds();
    handler.ShowMREC(MrecPosition::Bottom);
    ASSERT_TRUE(max->mrec(s.AppLovinMRECID));
    EXPECT_TRUE(max->mrec(s.AppLovinMRECID)->visible);
    EXPECT_EQ(max->mrec(s.AppLovinMRECID)->position, MaxPosition::BottomCenter);
    EXPECT_FALSE(shows(handler.AdmobMRECAd));

    AdsHandler::AdsPriority_MREC = 0;
    // The AppLovin MREC is still visible from the step before, so it is hidden first. With
    // priority 0 the ShowMREC that follows must then bring back neither network's view.
    AdManager::HideMREC();
    handler.ShowMREC(MrecPosition::Top);
    EXPECT_FALSE(max->mrec(s.AppLovinMRECID)->visible);
    EXPECT_FALSE(shows(handler.AdmobMRECAd));
}

}  // namespace
}  // namespace servicestest
