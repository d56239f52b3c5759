// The bot's way through the menus, by the pointer only, on a small menu
// built in code: it reaches the wanted level's scene, and stops with a reason
// at a locked one.
#include <gtest/gtest.h>

#include "app/MenuNavigator.h"
#include "app/PointerDriver.h"
#include "meta/DreloDailyReward.h"
#include "meta/GameCurrency.h"
#include "engine/ui/RectLayout.h"
#include "meta/CarPrefs.h"
#include "meta/LevelPrefs.h"
#include "tests/meta/MenuTestSupport.h"

namespace app {
namespace {

// Adds a finger and a navigator to the menu fixture, so that a test can play the menus frame by
// frame and then look at the scene, the preferences and what the navigator reports.
class MenuNavigatorTest : public meta::test::MenuFixture {
protected:
    // Steps with the navigator until `done` or `seconds` of game time.
    void drive(int level, double seconds, const std::function<bool()>& done, bool buyPlane = false) {
        // The limit is a count of frames, so a slow machine gets just as many steps. `done` is
        // asked before each step, and running out of frames is no failure in itself: the test must
        // check the outcome after the call.
        for (int i = 0; i < int(seconds / kFrame) && !done(); ++i) {
            finger.beginFrame();
            navigator.step(level, buyPlane);
            step();
        }
    }
    // The daily reward over the menu: a panel with a row of seven entries
    // and a claim panel over it, drawn last so that it takes the presses.
    meta::DreloDailyReward& addDailyReward() {
        const eng::ui::UiTheme theme;
        eng::SceneObject& root = menu->object();
        eng::SceneObject& panel = eng::ui::makeStretched(root, "DailyRewardPanel").object();
        // The panel starts hidden, so a test that finds it shown knows that the reward component
        // opened it.
        panel.setActive(false);
        auto& daily = root.createChild("DailyReward").addComponent<meta::DreloDailyReward>();
        daily.DailyRewardPanel = &panel;
        for (int i = 0; i < 7; ++i) {
            meta::RewardItem item;
            // Buttons 150 wide placed every 170 units (20, 190, 360 and so on) leave a gap of 20,
            // so a press in the middle of one cannot land on its neighbour.
            item.ButtonOject = &eng::ui::makeButton(panel, "Day" + std::to_string(i), "", theme, {0, 0.5f},
                                                    {20.0f + 170.0f * float(i), 0}, {150, 150});
            // Day 1 pays 100 and day 7 pays 700. The claim test relies on the first of these when
            // it expects 100 more coins.
            item.CoinsReward = 100 * (i + 1);
            daily.rewardItems.push_back(item);
        }
        eng::SceneObject& claim = eng::ui::makeStretched(panel, "ClaimPanel").object();
        claim.setActive(false);
        daily.ClaimPanel = &claim;
        daily.ClaimButton = &eng::ui::makeButton(claim, "Claim", "Claim", theme, {0.5f, 0.5f}, {0, 0}, {300, 120});
        return daily;
    }

    // The fixture stacks a panel's buttons on one spot; a finger needs them apart.
    static void spreadOut(const std::vector<eng::ui::Button*>& buttons) {
        // Places the buttons 210 units apart from -500: -500, -290, -80 and so on. A null button,
        // or one without a RectLayout, is passed over but still uses up its place, because the
        // position comes from the index.
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (auto* r = buttons[i] ? buttons[i]->object().getComponent<eng::ui::RectLayout>() : nullptr)
                r->anchoredPosition = {-500.0f + 210.0f * float(i), 120.0f};
    }

    // Must stay above the navigator: members are built in the order they are declared, and the
    // navigator is given this finger.
    PointerDriver finger{*input, 1};
    MenuNavigator navigator{engine, finger};
};

TEST_F(MenuNavigatorTest, PressesTheWantedOpenLevelAndItsSceneLoads) {
    // With 2 stored here, level 2 counted from zero is open. Its scene is "Scene 12", as level 0
    // leads to "Scene 10" in the tests below.
    meta::prefs().setInt("UnlckedLevel0", 2);
    meta::MainMenu::FirstOpenLevelSelection = true;
    openMenu();
    drive(2, 10.0, [&] { return activeName() != "2 - Main Menu"; });
    EXPECT_EQ(activeName(), "Scene 12");
    EXPECT_EQ(meta::LevelPrefs::GetSelectedLevel(0), 2);
    EXPECT_TRUE(navigator.blocked().empty()) << navigator.blocked();
    EXPECT_EQ(navigator.levelCount(), levelCount);
}

TEST_F(MenuNavigatorTest, ClaimsTheDailyRewardOnceThenGoesOn) {
    meta::MainMenu::FirstOpenLevelSelection = true;
    openMenu();
    meta::DreloDailyReward& daily = addDailyReward();
    // One frame for the reward component to run and open its panel, before the navigator touches
    // anything.
    step();
    ASSERT_TRUE(shown(daily.DailyRewardPanel)) << "a first start offers the reward";
    // Taken before the claim, so that the test checks the gain and not a fixed balance.
    const int before = meta::GameCurrency::GetTotalCurrency();
    drive(0, 10.0, [&] { return activeName() != "2 - Main Menu"; });
    EXPECT_EQ(activeName(), "Scene 10");
    EXPECT_EQ(meta::GameCurrency::GetTotalCurrency(), before + 100);
    EXPECT_EQ(meta::prefs().getInt("DailyRewardNumber"), 1);
    EXPECT_TRUE(meta::prefs().hasKey("DateTimePref"));
    // Taking the event also removes it, so the second call below comes back empty and a claim
    // cannot be reported twice.
    const auto line = navigator.takeEvent();
    ASSERT_TRUE(line);
    EXPECT_EQ((*line)["coins"], 100);
    EXPECT_EQ((*line)["total_currency"], before + 100);
    EXPECT_FALSE(navigator.takeEvent()) << "reported once";
}

TEST_F(MenuNavigatorTest, BuysTheFirstPlaneTheCoinsPayForSelectsItAndPlays) {
    meta::prefs().setInt("TotalCurrency", 700);  // the 500-coin plane, not the 1000-coin ones
    openMenu();
    // Each call starts again at -500, so buttons are kept apart within one call only. The menu's
    // buttons and the garage's are therefore spread as two separate groups.
    spreadOut({menu->PlaneSelectionButton.get(), menu->SettingsPanelButton.get(), menu->PlusCoins[0].get()});
    spreadOut({garage->next.get(), garage->prev.get(), garage->buy.get(), garage->select.get(), garage->Back.get(),
               garage->AdsCounterButton.get()});
    drive(0, 20.0, [&] { return activeName() != "2 - Main Menu"; }, true);
    EXPECT_EQ(activeName(), "Scene 10");
    // Fatal on failure, since the next line dereferences the optional plane index.
    ASSERT_TRUE(navigator.boughtPlane());
    EXPECT_EQ(*navigator.boughtPlane(), 1);
    EXPECT_EQ(navigator.boughtName(), "Plane 1");
    EXPECT_EQ(meta::CarPrefs::GetSelectedCar(), 1);
    // The 700 coins less the price of 500 leave 200. The navigator's own figures for before and
    // after the purchase must agree with this balance.
    EXPECT_EQ(meta::GameCurrency::GetTotalCurrency(), 200);
    EXPECT_EQ(navigator.coinsBeforePurchase(), 700);
    EXPECT_EQ(navigator.coinsAfterPurchase(), 200);
}

TEST_F(MenuNavigatorTest, StopsAtALockedLevelOrOneThatIsNotThere) {
    meta::MainMenu::FirstOpenLevelSelection = true;
    openMenu();
    // Levels are counted from zero here but from one in the message, so asking for 4 reports
    // "level 5".
    drive(4, 3.0, [&] { return !navigator.blocked().empty(); });
    EXPECT_EQ(navigator.blocked(), "level 5 is locked");
    EXPECT_EQ(activeName(), "2 - Main Menu");

    // A new navigator starts without a reason, whereas the first one already holds the locked
    // level's.
    MenuNavigator beyond{engine, finger};
    for (int i = 0; i < 10 && beyond.blocked().empty(); ++i) {
        // levelCount is one past the last index, so it is the smallest level that does not exist.
        // The message counts from one and so names levelCount + 1.
        beyond.step(levelCount);
        step();
    }
    EXPECT_EQ(beyond.blocked(), "level selection has no level " + std::to_string(levelCount + 1));
}

}  // namespace
}  // namespace app
