// The HUD's commands that leave a run and the rewards around it: the top
// banner, restart and main menu with the trial flag, the nitro offer after a
// failed retry, double coins, and the two places elsewhere that reach the
// loader and the ad facade (the boundary restart, the nitro button's ad).
#include "engine/ui/Image.h"
#include "flight/NosScript.h"
#include "meta/GameCurrency.h"
#include "meta/MainMenu.h"
#include "play/AirPlaneDamage.h"
#include "tests/play/LoaderTestSupport.h"

namespace play {
namespace {

using services::AdsCalling;

// Runs against the real loading path: a load has to be completed with finishLoad() before the new
// level can be used, and a run begins with the tap.
class HudCommandsTest : public test::LoaderFixture {
protected:
    // The app is past its start scene and plays build index 1.
    void intoLevel(bool playable) {
        // Set ahead of the launch and the load, so that the choice is in place when the level is
        // built.
        playableLevel = playable;
        meta::prefs().setInt("Tutorial", 1);
        launch();
        loader().LoadSceneNo(1);
        ASSERT_TRUE(finishLoad());
    }
    // A new run of the level just loaded: its first frame, then the tap.
    void tapIn() {
        step();
        tap();
    }
    // The call to LevelFailRestart() is what sets this apart from a plain restart; Restart() alone
    // brings no offer.
    void retryAfterLoss() {
        hud->LevelFailRestart();
        hud->Restart();
        ASSERT_TRUE(finishLoad());
        tapIn();
    }
    int nitros() { return meta::prefs().getInt("PlaneNOs", 0); }
};

// Three kinds of run are compared: a first run, one after a plain restart and one after a failed
// retry. The waits of 0.46 s and then 0.06 s bracket the half second at which the offer opens.
TEST_F(HudCommandsTest, TheNitroOfferOpensOnceHalfASecondIntoTheRunAfterAFailedRetryAndNotOtherwise) {
    intoLevel(true);
    tapIn();
    runFor(1.0);
    EXPECT_FALSE(shown(hud->NitoPanel)) << "a first run has no offer";
    hud->Restart();  // a plain restart
    ASSERT_TRUE(finishLoad());
    tapIn();
    runFor(1.0);
    EXPECT_FALSE(shown(hud->NitoPanel));

    retryAfterLoss();
    runFor(0.46);
    EXPECT_FALSE(shown(hud->NitoPanel));
    runFor(0.06);
    EXPECT_TRUE(shown(hud->NitoPanel)) << "0.5 s after the tap";
    // The flag is cleared once the offer has opened, which is why the next plain restart brings no
    // second one.
    EXPECT_FALSE(HUDHandle::TryAgain);
    click(*hud->NitroPanelNoThanksbutton);
    EXPECT_FALSE(shown(hud->NitoPanel));
    EXPECT_EQ(nitros(), 0);

    hud->Restart();
    ASSERT_TRUE(finishLoad());
    tapIn();
    runFor(1.0);
    EXPECT_FALSE(shown(hud->NitoPanel)) << "once per failed retry";
}

class NitroRewardTest : public HudCommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NitroRewardTest, AWatchedAdAddsExactlyOneChargeAndClosesTheOfferADeclinedOneNothing) {
    const bool watched = GetParam();
    startAds();
    // Starting from 2 tells adding a charge, which gives 3, from setting the stock to a fixed 1.
    meta::prefs().setInt("PlaneNOs", 2);
    // Sets the static flag directly instead of losing a run first; it holds through the load and
    // makes the offer open.
    HUDHandle::TryAgain = true;
    intoLevel(true);
    tapIn();
    runFor(0.6);
    ASSERT_TRUE(shown(hud->NitoPanel));
    rewardedReady();
    click(*hud->NitroPanelbutton);
    endRewarded(watched);
    runFor(0.5);
    EXPECT_EQ(nitros(), watched ? 3 : 2);
    // Declining the ad leaves the offer open, unlike the No Thanks button, which closes it.
    EXPECT_EQ(shown(hud->NitoPanel), !watched);
}

INSTANTIATE_TEST_SUITE_P(Ad, NitroRewardTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Watched" : "Declined"; });

class DoubleCoinTest : public HudCommandsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DoubleCoinTest, APaidAdDoublesTheWinsCoinsADeclinedOnePaysNothingAndTheOfferGoesEitherWay) {
    const bool paid = GetParam();
    startAds();
    startRun();
    // The ad is ready before the first click, so nothing being shown is due to the missing win and
    // not to a missing ad.
    rewardedReady();
    click(*hud->DoubleCoin);
    EXPECT_FALSE(admob->showing()) << "no offer before a win";

    GameManager::StarPick = 6;  // every check point: 3 stars
    gm->CallGameEnd(true);
    runFor(5.1);
    ASSERT_TRUE(shown(*hud->VictoryPanel));
    // Kept because currentcoin is overwritten below. The win's own coins are already in the total
    // at this point, so whatever is added later comes from the ad.
    const int won = gm->currentcoin;
    ASSERT_EQ(meta::GameCurrency::GetTotalCurrency(), won);
    // The win's draw of 260 per star: the 780 of a 3-star win.
    gm->currentcoin = 780;
    // The label is set to match the fixed amount. A paid ad then adds 780 to the total and shows
    // 780 + 780 = 1560, while a declined one changes neither.
    hud->WinCoinText->text = "780";

    click(*hud->DoubleCoin);
    // Checked before the ad ends: the click itself removes the offer, whatever the outcome.
    EXPECT_FALSE(hud->DoubleCoin->object().activeSelf()) << "one offer per win";
    endRewarded(paid);
    runFor(0.5);
    EXPECT_EQ(meta::GameCurrency::GetTotalCurrency(), won + (paid ? 780 : 0));
    EXPECT_EQ(hud->WinCoinText->text, paid ? "1560" : "780");
}

INSTANTIATE_TEST_SUITE_P(Ad, DoubleCoinTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Paid" : "Declined"; });

struct LeaveCase {
    const char* name;
    // A plain function pointer is enough, because the lambdas in the cases capture nothing.
    void (*command)(HUDHandle&);
    const char* scene;
    bool trialKept;
};

class LeaveTest : public HudCommandsTest, public ::testing::WithParamInterface<LeaveCase> {};

// Each command starts from a paused game with a plane on trial. The loading panel has to appear at
// once, and the load has to finish although scaled time stands still.
TEST_P(LeaveTest, OnlyTheMenuWithoutLevelSelectionKeepsAPlaneOnTrial) {
    const LeaveCase& c = GetParam();
    intoLevel(false);
    buildHud();
    step();
    meta::GameCurrency::TryPlane = true;
    engine.time().setTimeScale(0.0f);  // left from the pause panel
    c.command(*hud);
    EXPECT_TRUE(loadingPanel().activeSelf());
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(activeName(), c.scene);
    // Entering the level was the first build; only Restart builds it a second time.
    EXPECT_EQ(levelBuilds, std::string(c.scene) == "Scene 1" ? 2 : 1);
    EXPECT_EQ(meta::GameCurrency::TryPlane, c.trialKept);
    EXPECT_EQ(meta::MainMenu::FirstOpenLevelSelection, std::string(c.name) == "MenuToLevelSelection");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LeaveTest,
    ::testing::Values(LeaveCase{"MenuKeepingTheSelection", [](HUDHandle& h) { h.OpenMainMenu(false); }, "2 - Main Menu", true},
                      LeaveCase{"MenuToLevelSelection", [](HUDHandle& h) { h.OpenMainMenu(true); }, "2 - Main Menu", false},
                      LeaveCase{"Restart", [](HUDHandle& h) { h.Restart(); }, "Scene 1", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HudCommandsTest, TheHudAsksForTheTopBannerAndRestartHidesIt) {
    startAds();
    AdsCalling::WillCallAfterSplash = true;
    intoLevel(false);
    buildHud();
    step();
    services::AdsHandler& handler = ads();
    ASSERT_TRUE(handler.AdmobAdaptive);
    EXPECT_TRUE(handler.AdmobAdaptive->visible());
    EXPECT_EQ(handler.AdmobAdaptive->position(), gma::AdPosition::Top);
    // No load is completed before the next check, so the banner has to be hidden by the command
    // itself and not by the scene change.
    hud->Restart();
    EXPECT_FALSE(handler.AdmobAdaptive->visible());
}

TEST_F(HudCommandsTest, TheBoundaryRestartReloadsBehindTheLoadingPanel) {
    intoLevel(false);
    auto& damage = scene->createObject("Plane").addComponent<AirPlaneDamage>();
    // Called directly, without a boundary contact or its countdown, as the subject here is the way
    // the reload goes through the loader.
    damage.RestartScene();
    EXPECT_TRUE(loadingPanel().activeSelf());
    runFor(4.0);
    // The new level has been built, yet the old scene with its plane is still the active one. The
    // switch happens only once the load is finished.
    EXPECT_EQ(levelBuilds, 2);
    EXPECT_NE(scene->find("Plane"), nullptr) << "held back behind the panel for the pause";
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
    EXPECT_EQ(scene->find("Plane"), nullptr);
}

TEST_F(HudCommandsTest, TheNitroButtonsAdPaysOneChargeThroughTheFacade) {
    startAds();
    auto t = eng::makeTemplate("NitroButton", [](eng::SceneObject& root) {
        root.addComponent<eng::ui::Button>();
        auto& nos = root.addComponent<flight::NosScript>();
        nos.AdButton = &root.createChild("AdButton");
        nos.AdButton->addComponent<eng::ui::Button>();
    });
    auto& nos = *scene->instantiate(*t).getComponent<flight::NosScript>();
    step();
    // The ad is offered because the stock is empty. The charge it pays makes the stock 1, and the
    // ad button disappears.
    ASSERT_TRUE(nos.AdButton->activeSelf()) << "no charge in stock: the ad is offered";
    rewardedReady();
    // Invoked directly, since this button is not placed on a canvas where it could be clicked.
    nos.AdButton->getComponent<eng::ui::Button>()->onClick.invoke();
    endRewarded(true);
    EXPECT_EQ(nitros(), 1);
    EXPECT_FALSE(nos.AdButton->activeSelf());
}

}  // namespace
}  // namespace play
