// The main menu scene built from the shipped data: which panel it opens on,
// that every button a player can reach does something and leads where its
// label says, that the rewarded-ad buttons pay what their components pay,
// the level buttons from the level-selection records, the garage from the
// garage file, the settings, the daily reward and the store links.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "content/menu/MenuSceneBuilder.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "meta/CarPrefs.h"
#include "meta/DreloDailyReward.h"
#include "meta/GameCurrency.h"
#include "meta/LevelPrefs.h"
#include "meta/MainMenu.h"
#include "meta/PlayerSelection.h"
#include "meta/SoundManager.h"
#include "meta/SoundManagerPrefs.h"
#include "shared/GameManagerState.h"
#include "tests/content/MenuSceneFixture.h"

namespace content::test {
namespace {

using eng::ui::Button;
using eng::ui::Slider;
using eng::ui::Text;

// Lookups go through the fixture's find and get, which throw when the object or component is
// absent, so a renamed widget ends the case with its name in the message.
struct MenuScene : MenuSceneFixture {
    std::string text(const std::string& name) { return get<Text>(name).text; }
    std::string childText(const std::string& name, const char* child) {
        return find(name).findDescendant(child)->getComponent<Text>()->text;
    }
    // Leaves the menu clear for the presses that follow. The check first matters because a press
    // on a hidden widget counts as a failure, and the pop-up need not be open on each visit.
    void closeDailyReward() {
        if (shown(kDailyRewardPanelName)) press(kDailyRewardCloseButtonName);
    }
    // The panels of the four that are shown.
    std::vector<std::string> exclusiveShown() {
        // The names come out in the order of the list below, so comparing with a one-element
        // vector checks two things at once: that panel is shown and the other three are hidden.
        std::vector<std::string> out;
        for (const char* p : {kMainMenuPanelName, kLevelPanelName, kPlaneSelectionPanelName, kSettingsPanelName})
            if (shown(p)) out.emplace_back(p);
        return out;
    }
};

// Three loads in one process. The flag is a static that outlives a scene load, so the case checks
// that the second load uses it up and the third is back to normal.
TEST_F(MenuScene, OpensOnTheMainPanelOrOnceOnLevelSelectionAfterALevelAskedForIt) {
    openMenu();
    EXPECT_EQ(exclusiveShown(), std::vector<std::string>{kMainMenuPanelName});
    EXPECT_TRUE(shown(kDailyRewardPanelName)) << "a first start offers the daily reward";

    // Set before the load, because the new scene picks its opening panel while it starts.
    meta::MainMenu::FirstOpenLevelSelection = true;
    openMenu();
    EXPECT_EQ(exclusiveShown(), std::vector<std::string>{kLevelPanelName});
    EXPECT_FALSE(meta::MainMenu::FirstOpenLevelSelection);

    openMenu();
    EXPECT_EQ(exclusiveShown(), std::vector<std::string>{kMainMenuPanelName});
}

// The way a player moves round the menu: each press, and what shows after it.
TEST_F(MenuScene, EveryButtonLeadsWhereItSaysAndEveryPanelHasAWayBack) {
    openMenu();
    closeDailyReward();
    EXPECT_FALSE(shown(kDailyRewardPanelName));
    // One step of the walk. An empty press only waits; panels named in neither list are left
    // unchecked.
    struct Move {
        std::string press;
        std::vector<std::string> shown, hidden;
        // Seconds to run on top of the settle time that press already spends.
        double wait = 0.0;
    };
    // The rows form one continuous walk: each starts on the panel the row before it left open. A
    // row added or removed in the middle must still leave the menu where the next one expects it.
    const Move moves[] = {
        {kMenuPlayButtonName, {kLevelPanelName}, {kMainMenuPanelName}},
        {kLevelsHomeButtonName, {kMainMenuPanelName}, {kLevelPanelName}},
        {kMenuPlayButtonName, {kLevelPanelName}, {}},
        {kLevelsBackButtonName, {kPlaneSelectionPanelName}, {kLevelPanelName}},
        {kGarageBackButtonName, {kMainMenuPanelName}, {kPlaneSelectionPanelName}},
        // The hangar's timed panel covers the garage and closes itself.
        {kGarageButtonName, {kPlaneSelectionPanelName, kFakePanelName}, {kMainMenuPanelName}},
        {"", {kPlaneSelectionPanelName}, {kFakePanelName}, data().fakePanelSeconds + 0.7},
        {kSelectButtonName, {kLevelPanelName}, {kPlaneSelectionPanelName}},
        {kLevelsHomeButtonName, {kMainMenuPanelName}, {}},
        {kSettingsButtonName, {kSettingsPanelName}, {kMainMenuPanelName}},
        {kSettingsCloseButtonName, {kMainMenuPanelName}, {kSettingsPanelName}},
        // Pop-ups come over the panel they were opened from.
        {kMainCoinPlusButtonName, {kGetMoreCoinsPanelName, kMainMenuPanelName}, {}},
        {"More Coins Close Button", {kMainMenuPanelName}, {kGetMoreCoinsPanelName}},
        {kDailyRewardButtonName, {kDailyRewardPanelName}, {}},
        {kDailyRewardCloseButtonName, {}, {kDailyRewardPanelName}},
        {kDailyRewardButtonName, {kDailyRewardPanelName}, {}},
        {dayButtonName(0), {kClaimPanelName}, {}},
        {"Claim Later Button", {kDailyRewardPanelName}, {kClaimPanelName}},
        {kDailyRewardCloseButtonName, {}, {kDailyRewardPanelName}},
        {kRateUsButtonName, {kRateUsPanelName}, {}},
        {"Rate Us Later Button", {}, {kRateUsPanelName}},
        {kMenuPlayButtonName, {kLevelPanelName}, {}},
        {"Levels Coin Plus Button", {kGetMoreCoinsPanelName, kLevelPanelName}, {}},
        {"More Coins Close Button", {kLevelPanelName}, {kGetMoreCoinsPanelName}},
    };
    // After each move, every button on screen that can be pressed has an
    // action of its own besides the click.
    std::set<std::string> checked;
    // Collects names as it goes, so the count at the end can show that the walk really met
    // buttons.
    const auto noDeadButtons = [&] {
        for (const auto& root : engine.scenes().activeScene()->roots())
            for (Button* b : root->getComponentsInChildren<Button>(false)) {
                // A button that cannot be pressed now, such as that of a locked level, is not held
                // to the rule and is not counted.
                if (!b->interactable) continue;
                checked.insert(b->object().name());
                // One listener is the click effect, so a button with an action of its own has at
                // least two. Configured and runtime listeners are added up because an action may
                // be bound either way.
                EXPECT_GE(b->onClick.configuredCount() + b->onClick.runtimeCount(), 2u) << b->object().name();
            }
    };
    // The opening panel is checked before the first move leaves it.
    noDeadButtons();
    for (const Move& m : moves) {
        SCOPED_TRACE(m.press.empty() ? "waiting" : m.press);
        // If the widget is hidden, the ASSERT in pressAt returns from pressAt alone: the failure
        // is recorded under this trace and the walk goes on.
        if (!m.press.empty()) press(m.press);
        // With the default wait of 0 the loop in run ends before its first step, so rows without a
        // wait add no frames.
        run(m.wait);
        for (const std::string& s : m.shown) EXPECT_TRUE(shown(s)) << s;
        for (const std::string& h : m.hidden) EXPECT_FALSE(shown(h)) << h;
        noDeadButtons();
    }
    // The set keeps each name once, so coming back to a panel adds nothing. The floor catches a
    // walk that passes because it found hardly any buttons to check.
    EXPECT_GE(checked.size(), 30u) << "the moves went round every panel";
}

TEST_F(MenuScene, ButtonsPlayTheClickEffectThroughTheSoundManager) {
    openMenu();
    meta::SoundManager* sound = meta::SoundManager::instance.get();
    ASSERT_TRUE(sound && sound->VFX);
    EXPECT_TRUE(sound->Music && sound->Music->isPlaying()) << "the menu's music";
    closeDailyReward();
    press(kMenuPlayButtonName);
    // press has already run 0.35 s since the release, so the effect must still be sounding at that
    // point.
    EXPECT_GT(sound->VFX->activeVoiceCount(), 0);
    run(0.5);
    // Silence has to be reached first; otherwise the voice of the Play button could satisfy the
    // last check.
    ASSERT_EQ(sound->VFX->activeVoiceCount(), 0);
    // Level buttons play it through their own click step (the press also
    // asks for the level, which loads at the end of the step).
    get<Button>(levelButtonName(0)).onClick.invoke();
    // Read straight after the invoke with no step between, while the menu scene is still the
    // active one.
    EXPECT_GT(sound->VFX->activeVoiceCount(), 0);
}

// One rewarded button: how to reach it from the main panel, its name, and what must hold once the
// ad was watched. The balance handed to the last check is taken just before the press.
struct Reward {
    const char* label;
    std::function<void(MenuScene&)> open;
    std::string button;
    std::function<void(MenuScene&, int coinsBefore)> paid;
};

// Each row reloads the menu, so the panels start over, but coins and counters carry on from row to
// row. Coin checks therefore compare with the earlier balance.
TEST_F(MenuScene, RewardedAdButtonsAskForAnAdAndPayOnceWatched) {
    const Reward rewards[] = {
        {"1000 coins", [](MenuScene& t) { t.press(kMainCoinPlusButtonName); }, kMoreCoinsButtonName,
         [](MenuScene& t, int before) {
             EXPECT_EQ(meta::GameCurrency::GetTotalCurrency(), before + 1000);
             EXPECT_EQ(t.childText("Main Coin Counter", "Coins"), std::to_string(before + 1000));
             EXPECT_TRUE(t.shown(kCongratulationPanelName));
             EXPECT_FALSE(t.shown(kGetMoreCoinsPanelName));
         }},
        {"nitro charge", [](MenuScene&) {}, kNitroRewardButtonName,
         [](MenuScene& t, int) {
             // An absolute count, unlike the coins: it holds as long as no earlier row pays a
             // nitro charge.
             EXPECT_EQ(meta::GameCurrency::GetTotalNOs(), 1);
             EXPECT_EQ(t.childText("Nitro Counter", "Nitros"), "1");
         }},
        {"free coins", [](MenuScene&) {}, kFreeCoinsButtonName,
         [](MenuScene& t, int before) {
             // The payout is not fixed, so it is worked out from the balance: from 1000 to 1120
             // means 120 was paid, and the panel must then read "120".
             const int paid = meta::GameCurrency::GetTotalCurrency() - before;
             EXPECT_GE(paid, 50);
             EXPECT_LE(paid, 199);
             EXPECT_TRUE(t.shown(kRewardCoinsPanelName));
             EXPECT_EQ(t.text("Reward Coins Amount"), std::to_string(paid));
         }},
        {"double daily reward",
         [](MenuScene& t) {
             // The loop has closed the pop-up, so it is opened again here; the first day must
             // still be unclaimed for its button to lead to the claim panel.
             t.press(kDailyRewardButtonName);
             t.press(dayButtonName(0));
         },
         kDoubleRewardButtonName,
         [](MenuScene& t, int before) {
             // Doubling replaces the plain claim rather than adding to it: a first day worth 100
             // raises the balance by 200, not 300.
             EXPECT_EQ(meta::GameCurrency::GetTotalCurrency(), before + 2 * t.data().dailyRewards[0]);
             EXPECT_FALSE(t.shown(kDailyRewardPanelName));
         }},
        {"paint",
         [](MenuScene& t) {
             t.press(kGarageButtonName);
             // The timed panel covers the garage, so the press on the paint button has to wait
             // until it has closed itself.
             t.run(t.data().fakePanelSeconds + 0.7);
         },
         kPaintButtonName,
         [](MenuScene& t, int) { EXPECT_EQ(t.text("Paint Text"), meta::PlayerSelection::ResetColorText); }},
        {"ad towards a plane",
         [](MenuScene& t) {
             t.press(kGarageButtonName);
             t.run(t.data().fakePanelSeconds + 0.7);
             // Browsing goes from plane 0 to plane 1, which is why the checks read the ad count
             // and the garage entry at index 1.
             t.press(kNextPlaneButtonName);
         },
         kAdsCounterButtonName,
         [](MenuScene& t, int) {
             EXPECT_EQ(meta::CarPrefs::GetCarAdCount(1), 1);
             EXPECT_EQ(t.text("Ads Counter Text"), "1 / " + std::to_string(t.library()->garage()[1].adsToUnlock));
         }},
    };
    // startAds creates its object in the active scene, so a menu has to be open first. The handler
    // outlives the reloads in the loop, so one start serves all rows.
    openMenu();
    startAds();
    for (const Reward& r : rewards) {
        SCOPED_TRACE(r.label);
        openMenu();
        closeDailyReward();
        r.open(*this);
        // Each row needs an ad of its own, filled before the press that asks for it.
        fillRewarded();
        // Taken after the panels are open and the ad is loaded, so the difference covers just this
        // payout.
        const int before = meta::GameCurrency::GetTotalCurrency();
        press(r.button);
        ASSERT_TRUE(admob->showing());
        ASSERT_TRUE(admob->finishShow());
        // Gives the game a frame to handle the finished ad before the payment is checked.
        step();
        r.paid(*this, before);
    }
}

// The stored progress is written before the menu loads, so the buttons are checked as a returning
// player would find them.
TEST_F(MenuScene, LevelButtonsShowProgressAndLoadTheirRecordsSceneAndLevel) {
    const auto& records = library()->levelSelection();
    ASSERT_GE(records.size(), 2u);
    // With 1 stored, level 0 is finished, level 1 is the current one and level 2 is still locked;
    // the checks below go through these three states in turn.
    engine.settings().setInt(meta::LevelPrefs::UnlckedLevel + "0", 1);
    engine.settings().setInt(meta::LevelPrefs::starsKey(0, 0), 2);
    openMenu();
    closeDailyReward();
    press(kMenuPlayButtonName);
    run(0.1);

    eng::SceneObject& first = find(levelButtonName(0));
    EXPECT_EQ(first.findChild("Number")->getComponent<Text>()->text, "Level 1");
    EXPECT_TRUE(first.findChild("Star 2")->activeSelf());
    EXPECT_FALSE(first.findChild("Star 3")->activeSelf());
    // The current marker and the reward button hang from the level's own object, while the number,
    // stars and lock hang from its button, hence the two kinds of lookup.
    EXPECT_FALSE(find(levelName(0)).findChild(kLevelCurrentMarkerName)->activeSelf());
    eng::SceneObject& second = find(levelButtonName(1));
    EXPECT_TRUE(find(levelName(1)).findChild(kLevelCurrentMarkerName)->activeSelf());
    EXPECT_FALSE(second.findChild(kLevelLockedName)->activeSelf());
    // Two records are enough for the rest of the case; the locked state can only be checked where
    // a third exists.
    if (records.size() > 2) {
        eng::SceneObject& third = find(levelButtonName(2));
        EXPECT_TRUE(third.findChild(kLevelLockedName)->activeSelf());
        EXPECT_TRUE(find(levelName(2)).findChild(kLevelRewardButtonName)->activeSelf());
        EXPECT_FALSE(third.getComponent<Button>()->interactable);
    }

    press(levelButtonName(1));
    step();
    // The record decides both scene and level number, while the stored selection below is the
    // button's index, so the two need not be equal.
    EXPECT_EQ(active(), records[1].scene);
    EXPECT_EQ(play::GameManagerState::Level.value(), records[1].level);
    EXPECT_EQ(meta::LevelPrefs::GetSelectedLevel(0), 1);
}

TEST_F(MenuScene, GarageShowsTheGarageFilesPlanesAndSellsThemForCoins) {
    const auto& planes = library()->garage();
    ASSERT_GE(planes.size(), 2u);
    // The case relies on these prices: a free first plane shows Select at once, and a priced
    // second one has to be bought.
    ASSERT_EQ(planes[0].price, 0) << "the first plane is free";
    ASSERT_GT(planes[1].price, 0);
    openMenu();
    closeDailyReward();
    press(kGarageButtonName);
    run(data().fakePanelSeconds + 0.7);

    EXPECT_EQ(text(kPlaneNameName), planes[0].look.name);
    EXPECT_FLOAT_EQ(get<Slider>(kTopSpeedBarName).value(), planes[0].barTopSpeed);
    EXPECT_FLOAT_EQ(get<Slider>(kAccelerationBarName).value(), planes[0].barAcceleration);
    EXPECT_FLOAT_EQ(get<Slider>(kHandlingBarName).value(), planes[0].barHandling);
    EXPECT_TRUE(shown(kSelectButtonName));
    EXPECT_FALSE(shown(kBuyButtonName));
    EXPECT_TRUE(shown("Plane Model 0"));

    // The path is 0, last, 0, 1: back past the first plane, then forward twice. With two planes
    // the last one is also plane 1, and the path still holds.
    press(kPrevPlaneButtonName);
    EXPECT_EQ(text(kPlaneNameName), planes.back().look.name) << "browsing wraps round";
    press(kNextPlaneButtonName);
    press(kNextPlaneButtonName);
    EXPECT_EQ(text(kPlaneNameName), planes[1].look.name);
    EXPECT_TRUE(shown("Plane Model 1"));
    EXPECT_FALSE(shown("Plane Model 0"));
    EXPECT_EQ(text("Price Text"), std::to_string(planes[1].price));
    EXPECT_FALSE(shown(kSelectButtonName));

    // No coins have been earned in this case yet, so the purchase is refused and leads on to the
    // coin pop-up, which must be closed before Buy can be pressed again.
    press(kBuyButtonName);
    EXPECT_TRUE(shown(kNotEnoughCoinsPanelName));
    press("Get Coins Button");
    EXPECT_FALSE(shown(kNotEnoughCoinsPanelName));
    EXPECT_TRUE(shown(kGetMoreCoinsPanelName));
    press("More Coins Close Button");

    // Exactly the price is credited, so a balance of 0 after the purchase shows that the full
    // price was taken and that the refused attempt cost nothing.
    meta::GameCurrency::AddCurrency(planes[1].price, "Test", "5", gameanalytics::GAResourceFlowType::Source);
    press(kBuyButtonName);
    EXPECT_EQ(meta::GameCurrency::GetTotalCurrency(), 0);
    EXPECT_TRUE(shown(kSelectButtonName));
    press(kSelectButtonName);
    EXPECT_EQ(meta::CarPrefs::GetSelectedCar(), 1);
    EXPECT_TRUE(shown(kLevelPanelName));
}

TEST_F(MenuScene, SettingsStoreTheVolumesAndTheInvertedPitch) {
    openMenu();
    closeDailyReward();
    press(kSettingsButtonName);
    EXPECT_FLOAT_EQ(get<Slider>(kSoundSliderName).value(), 1.0f);
    // Pressing a quarter of the way across the slider should store about 0.25; the tolerance
    // allows for the widget's own geometry.
    pressAt(kSoundSliderName, 0.25f, 0.5f);
    // The fallback of 1.0 lies far outside the tolerance, so a volume that was never stored fails
    // here instead of passing.
    EXPECT_NEAR(engine.settings().getFloat(meta::SoundManagerPrefs::VFX_Volume, 1.0f), 0.25f, 0.03f);
    pressAt(kMusicSliderName, 0.5f, 0.5f);
    EXPECT_NEAR(engine.settings().getFloat(meta::SoundManagerPrefs::Music_Volume, 1.0f), 0.5f, 0.03f);

    EXPECT_EQ(childText(kInvertPitchToggleName, "Label"), data().text("off"));
    press(kInvertPitchToggleName);
    // The fallback of -1 tells a key that was never written from a stored 0, which matters for the
    // check after the second press.
    EXPECT_EQ(engine.settings().getInt(kInvertPitchKey, -1), 1);
    EXPECT_EQ(childText(kInvertPitchToggleName, "Label"), data().text("on"));
    press(kInvertPitchToggleName);
    EXPECT_EQ(engine.settings().getInt(kInvertPitchKey, -1), 0);

    // A new visit shows what was stored.
    engine.settings().setInt(kInvertPitchKey, 1);
    // The toggle was last switched off, so "on" after this load can only come from the value
    // written to the settings.
    openMenu();
    EXPECT_NEAR(get<Slider>(kSoundSliderName).value(), 0.25f, 0.03f);
    EXPECT_EQ(childText(kInvertPitchToggleName, "Label"), data().text("on"));
}

// Follows the reward through three stages: claimable, already claimed the same day, and claimable
// again a day later with the next day's button.
TEST_F(MenuScene, TheDailyRewardIsClaimedOnceADay) {
    openMenu();
    ASSERT_TRUE(shown(kDailyRewardPanelName));
    EXPECT_TRUE(get<Button>(dayButtonName(0)).interactable);
    EXPECT_FALSE(get<Button>(dayButtonName(1)).interactable);
    // Day buttons count from 0, so index 6 is the seventh day.
    EXPECT_EQ(childText(dayButtonName(6), "Coins"), std::to_string(data().dailyRewards[6]));
    press(dayButtonName(0));
    ASSERT_TRUE(shown(kClaimPanelName));
    EXPECT_EQ(text("Claim Coins"), std::to_string(data().dailyRewards[0]));
    press(kClaimButtonName);
    EXPECT_EQ(meta::GameCurrency::GetTotalCurrency(), data().dailyRewards[0]);
    EXPECT_FALSE(shown(kDailyRewardPanelName));
    // The stored number is the index of the next day to claim, so claiming day 0 leaves 1.
    EXPECT_EQ(engine.settings().getInt(meta::DreloDailyReward::DailyRewardNumber, -1), 1);

    // Opened again the same day: shown, nothing to press.
    press(kDailyRewardButtonName);
    EXPECT_TRUE(shown(kDailyRewardPanelName));
    EXPECT_FALSE(shown(kClaimPanelName));
    // Day 1 is next in line but stays disabled too, since the date has not changed.
    for (int i = 0; i < int(data().dailyRewards.size()); ++i) EXPECT_FALSE(get<Button>(dayButtonName(i)).interactable) << i;
    press(kDailyRewardCloseButtonName);

    // The fake wall clock is moved by exactly one day, and the menu is loaded again so that it
    // looks at the date afresh.
    wall->advance(eng::Ticks(meta::DreloDailyReward::kTicksPerDay));
    openMenu();
    EXPECT_TRUE(shown(kDailyRewardPanelName));
    EXPECT_TRUE(get<Button>(dayButtonName(1)).interactable);
}

TEST_F(MenuScene, RatingAndMoreGamesOpenTheStore) {
    openMenu();
    closeDailyReward();
    press(kRateUsButtonName);
    // Star buttons count from 0: index 2 is the third star and index 4 the fifth. Both close the
    // panel, but only the fifth is expected to open a link.
    press(rateStarButtonName(2));
    EXPECT_FALSE(shown(kRateUsPanelName));
    EXPECT_TRUE(platform->openedLinks().empty()) << "three stars open nothing";
    press(kRateUsButtonName);
    press(rateStarButtonName(4));
    EXPECT_FALSE(shown(kRateUsPanelName));
    ASSERT_EQ(platform->openedLinks().size(), 1u);
    EXPECT_NE(platform->openedLinks()[0].find("/store/apps/details"), std::string::npos);
    press(kMoreGamesButtonName);
    // Links pile up in the recorder, so the second press is read at index 1 and the size shows
    // that it opened exactly one more.
    ASSERT_EQ(platform->openedLinks().size(), 2u);
    EXPECT_NE(platform->openedLinks()[1].find("/store/apps/dev"), std::string::npos);
}

}  // namespace
}  // namespace content::test
