// The main menu: the first panel and the exclusive panels, the pop-ups
// standing over them, the coin and nitro rewards through the ad facade, the
// timed panel, and the two coin buttons.
#include "engine/core/Random.h"
#include "engine/ui/Slider.h"
#include "meta/CoinTest.h"
#include "meta/GameCurrency.h"
#include "meta/RewardCoins.h"
#include "play/FakeLoadingScript.h"
#include "tests/meta/MenuTestSupport.h"

namespace meta {
namespace {

// Cases start from a store and statics that the fixture has reset, and open the menu themselves,
// since balances and flags have to be set first to be seen by the opening menu.
class MainMenuTest : public test::MenuFixture {
protected:
    // Which of the four exclusive panels are shown, by name.
    std::vector<std::string> exclusiveShown() const {
        // Returns names rather than a count, so a failed comparison tells which panel is wrong.
        // Pop-ups are left out, as they may stand over an exclusive panel.
        std::vector<std::string> out;
        for (const auto& p : menu->AllPanels)
            if (shown(p)) out.push_back(p->name());
        return out;
    }
    // Reads the labels on hidden panels too. The scene has three, one each on the main, level and
    // plane panels, so a full match means that all of them were updated.
    std::vector<std::string> coinLabels() const {
        std::vector<std::string> out;
        for (const auto& t : *menu->TotalCoins) out.push_back(t->text);
        return out;
    }
};

class FirstPanelTest : public MainMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FirstPanelTest, LevelSelectionOnlyOnTheFirstOpeningAfterTheFlag) {
    const bool flag = GetParam();
    MainMenu::FirstOpenLevelSelection = flag;
    // Opening the menu has to bring the scale back to 1; otherwise the pause of the level just
    // left would carry on in the menu.
    engine.time().setTimeScale(0.0f);  // left from a paused level
    openMenu();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_EQ(engine.time().targetFrameRate(), 60);
    EXPECT_EQ(MainMenu::instance.get(), menu);
    EXPECT_EQ(exclusiveShown(), std::vector<std::string>{flag ? "LevelPanel" : "MainMenuPanel"});
    EXPECT_FALSE(MainMenu::FirstOpenLevelSelection);

    // The first opening cleared the flag, so this load gives the main panel for both parameters.
    // It also builds a new scene and points `menu` at the new component.
    openMenu();
    EXPECT_EQ(exclusiveShown(), std::vector<std::string>{"MainMenuPanel"}) << "the next load opens the main panel";
}

INSTANTIATE_TEST_SUITE_P(Flag, FirstPanelTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Set" : "Clear"; });

TEST_F(MainMenuTest, ButtonsSwitchTheExclusivePanelsAndNeverHideAPopUp) {
    openMenu();
    press(*menu->PlusCoins[0]);
    EXPECT_TRUE(shown(menu->GetMoreCoinPanel));
    EXPECT_EQ(exclusiveShown(), std::vector<std::string>{"MainMenuPanel"}) << "the offer opens over the panel";
    // No timed script sits on this panel here, so it stays up for the rest of the case as a second
    // pop-up.
    menu->onFakePanel();
    // `press` invokes the handler without a pointer, so the button answers although two pop-ups
    // are open over it.
    press(*menu->PlaneSelectionButton);
    EXPECT_EQ(exclusiveShown(), std::vector<std::string>{"PlaneSelection"});
    menu->OpenPanel(menu->SettingPanel);
    EXPECT_EQ(exclusiveShown(), std::vector<std::string>{"SettingPanel"});
    press(*menu->MainMenuButtons[0]);
    EXPECT_EQ(exclusiveShown(), std::vector<std::string>{"MainMenuPanel"});
    // Hides the four exclusive panels at once. Both pop-ups opened above must survive it.
    menu->OffAllPanel();
    EXPECT_TRUE(exclusiveShown().empty());
    EXPECT_TRUE(shown(menu->GetMoreCoinPanel));
    EXPECT_TRUE(shown(menu->FakePanel));
}

class CoinOfferTest : public MainMenuTest, public ::testing::WithParamInterface<bool> {};

TEST_P(CoinOfferTest, APaidAdAddsExactly1000EverywhereADeclinedOneChangesNothing) {
    const bool paid = GetParam();
    startAds();
    // Stored before the menu opens, so the labels can only show 25 if the menu fills them while
    // opening, without waiting for a change of balance.
    prefs().setInt("TotalCurrency", 25);
    openMenu();
    EXPECT_EQ(coinLabels(), std::vector<std::string>(3, "25")) << "the labels show the balance at once";
    press(*menu->PlusCoins[0]);
    watchRewarded([&] { menu->MoreCoinButton->onClick.invoke(); }, paid);
    // 25 + 1000 = 1025 when the ad pays. A declined ad also leaves the offer open, so the player
    // can try again.
    const int expected = paid ? 1025 : 25;
    EXPECT_EQ(GameCurrency::GetTotalCurrency(), expected);
    EXPECT_EQ(coinLabels(), std::vector<std::string>(3, std::to_string(expected)));
    EXPECT_EQ(shown(menu->GetMoreCoinPanel), !paid);
    EXPECT_EQ(shown(menu->CongratulationPanel), paid);
    EXPECT_EQ(recorder.count("gameanalytics", "resource"), paid ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Ad, CoinOfferTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Paid" : "Declined"; });

TEST_F(MainMenuTest, TheNitroAdPaysOneChargePerPayoutAndAMenuWithoutAdsPaysNothing) {
    openMenu();
    menu->Bost_VideoReward_Fun();  // no handler: dropped
    step();
    EXPECT_EQ(GameCurrency::GetTotalNOs(), 0);

    // The handler is added to the menu scene that is open now and is kept when the next `openMenu`
    // replaces that scene.
    startAds();
    openMenu();
    watchRewarded([&] { menu->Bost_VideoReward_Fun(); });
    EXPECT_EQ(GameCurrency::GetTotalNOs(), 1);
    EXPECT_EQ(menu->TotalNOs->front()->text, "1");
}

TEST_F(MainMenuTest, TheTimedPanelFillsInRealTimeAndHidesItself) {
    openMenu();
    auto& fake = menu->FakePanel->addComponent<play::FakeLoadingScript>();
    fake.Loading_Dely = 2.0f;
    fake.Loading_Slider = &eng::ui::makeSlider(*menu->FakePanel, "Bar", eng::ui::UiTheme{}, {0.5f, 0.5f}, {0, 0},
                                               {400, 40});
    // Has to follow `openMenu`, which sets the scale back to 1. With scaled time stopped, the bar
    // can only advance on unscaled time.
    engine.time().setTimeScale(0.0f);
    menu->onFakePanel();
    EXPECT_TRUE(shown(menu->FakePanel));
    // 2.2 s lies past the 2 s fill but before the extra half second is over; the next 0.5 s makes
    // 2.7 s, past the expected end at 2.5 s.
    runFor(2.2);
    EXPECT_TRUE(shown(menu->FakePanel)) << "full, half a second before it goes";
    runFor(0.5);
    EXPECT_FALSE(shown(menu->FakePanel));
}

TEST_F(MainMenuTest, TheRewardCoinsAmountStaysWithin50And199AndIsWhatIsPaid) {
    startAds();
    openMenu();
    eng::SceneObject& object = eng::ui::makeButton(*menu->MainMenuPanel, "FreeCoins", "Free", eng::ui::UiTheme{},
                                                   {0.5f, 0.5f}, {0, 0}, {200, 100})
                                   .object();
    auto& reward = object.addComponent<RewardCoins>();
    eng::SceneObject& panel = menu->MainMenuPanel->createChild("RewardPanel");
    panel.setActive(false);
    reward.RewardPanel = &panel;
    reward.CoinsText = &panel.addComponent<eng::ui::Text>();
    // Gives the component, added to a menu that is already running, a frame before its button is
    // used.
    step();

    watchRewarded([&] { object.getComponent<eng::ui::Button>()->onClick.invoke(); });
    EXPECT_TRUE(shown(panel));
    // The balance began at 0, so the total after one ad is exactly the amount paid, and the text
    // must show the same number.
    const int paid = GameCurrency::GetTotalCurrency();
    EXPECT_EQ(reward.CoinsText->text, std::to_string(paid));
    EXPECT_EQ(recorder.events().back().fields.at("itemType"), "Watch AD");

    // Both start values lie outside the expected range, so the first payout replaces each of them.
    int lowest = 1000, highest = 0;
    // Both ends must turn up, not just stay unbroken. If the 150 amounts are equally likely, 3000
    // draws miss a given one with a chance of about 2 in a billion.
    for (int i = 0; i < 3000; ++i) {
        const int before = GameCurrency::GetTotalCurrency();
        reward.AddCoins();
        const int amount = GameCurrency::GetTotalCurrency() - before;
        lowest = std::min(lowest, amount);
        highest = std::max(highest, amount);
    }
    EXPECT_EQ(lowest, 50);
    EXPECT_EQ(highest, 199);
}

TEST_F(MainMenuTest, CoinTestAddsItsAmountPerPressWithoutAnAd) {
    openMenu();
    eng::SceneObject& object = eng::ui::makeButton(*menu->MainMenuPanel, "Test", "Test", eng::ui::UiTheme{},
                                                   {0.5f, 0.5f}, {0, 0}, {200, 100})
                                   .object();
    // The amount is set on the component before its first frame. Two presses at 300 each give 600,
    // so a handler registered twice would show up as 1200.
    object.addComponent<CoinTest>().CoinsAmount = 300;
    step();
    press(*object.getComponent<eng::ui::Button>());
    press(*object.getComponent<eng::ui::Button>());
    EXPECT_EQ(GameCurrency::GetTotalCurrency(), 600);
    EXPECT_EQ(menu->TotalCoins->front()->text, "600");
}

}  // namespace
}  // namespace meta
