// The garage: browsing with wrap-around, free, bought and earned planes, the
// one-ad-per-second rule, the paint offer, select and back, and a plane on
// trial that the player does not own.
#include "meta/CarPrefs.h"
#include "meta/GameCurrency.h"
#include "tests/meta/MenuTestSupport.h"

namespace meta {
namespace {

// The garage is opened through the menu and worked by its buttons, and each result is checked
// twice: in what the panel shows and in what is stored. Opening it reads the selected plane, so
// tests store their starting values before `openGarage()`. A plane counts as owned when it is free
// or its `Car` key is stored, and both buying and the third watched ad lead there. Ads need
// `startAds()` first, and the counted ones must lie a second apart.
class GarageTest : public test::MenuFixture {
protected:
    void openGarage() {
        openMenu();
        press(*menu->PlaneSelectionButton);
    }
    // What the panel shows for the plane on view.
    struct View {
        bool buy, select, adButton, priceShown;
        std::string price, adCount;
    };
    // Reads the objects afresh on each call, so a view taken before a press does not follow what
    // the press changes.
    View view() const {
        return {shown(garage->buy->object()),    shown(garage->select->object()), shown(garage->AdsCounterButton->object()),
                shown(garage->PriceObject),      garage->price->text,             garage->AdsCounterText->text};
    }
    // The price text must be empty as well as hidden, so that no price of a plane viewed earlier
    // is left behind.
    void expectOwned() const {
        const View v = view();
        EXPECT_FALSE(v.buy);
        EXPECT_TRUE(v.select);
        EXPECT_FALSE(v.adButton);
        EXPECT_FALSE(v.priceShown);
        EXPECT_EQ(v.price, "");
    }
    // A locked plane offers both ways to get it at once, the price and the ad counter.
    void expectLocked(int price, const std::string& adCount) const {
        const View v = view();
        EXPECT_TRUE(v.buy);
        EXPECT_FALSE(v.select);
        EXPECT_TRUE(v.adButton);
        EXPECT_TRUE(v.priceShown);
        EXPECT_EQ(v.price, std::to_string(price));
        EXPECT_EQ(v.adCount, adCount);
    }
    // Returns all the visible models, so that a leftover model or a missing one fails the
    // comparison as well as a wrong one.
    std::vector<int> modelsShown() const {
        std::vector<int> out;
        for (std::size_t p = 0; p < garage->cars.size(); ++p)
            if (shown(garage->cars[p].carObject)) out.push_back(int(p));
        return out;
    }
    static std::vector<float> rgba(eng::Color c) { return {c.r, c.g, c.b, c.a}; }
    // One ad watched to its end: the click asks for it inside the helper, which then plays it out.
    void countAd() {
        watchRewarded([&] { garage->AdsCounterButton->onClick.invoke(); });
    }
};

TEST_F(GarageTest, NextAndPreviousWrapAtBothEndsShowingOneModelAndItsBars) {
    // Plane 5 is the last of six, so one step forward has to wrap to 0 and one step back from
    // there to 5.
    prefs().setInt("SelectedCar", 5);
    openGarage();
    EXPECT_EQ(garage->currentCar, 5);
    press(*garage->next);
    EXPECT_EQ(garage->currentCar, 0);
    EXPECT_EQ(modelsShown(), std::vector<int>{0});
    EXPECT_EQ(garage->specifiction.Name->text, "Plane 0");
    // The bars belong to the plane on view: 0.1 for plane 0 and 0.6 for plane 5, so a bar that was
    // not refreshed would show.
    EXPECT_FLOAT_EQ(garage->specifiction.TopSpeed->value(), 0.1f);
    press(*garage->prev);
    EXPECT_EQ(garage->currentCar, 5);
    EXPECT_EQ(modelsShown(), std::vector<int>{5});
    EXPECT_FLOAT_EQ(garage->specifiction.TopSpeed->value(), 0.6f);
}

TEST_F(GarageTest, AFreePlaneIsOwnedWithoutABuyButtonOrAdCounter) {
    openGarage();
    // No selection was stored, so the garage opens on plane 0, the free one the checks below rely
    // on.
    ASSERT_EQ(garage->currentCar, 0);
    expectOwned();
    EXPECT_TRUE(garage->cars[0].IsUnlock);
}

struct BuyCase {
    const char* name;
    int balance;
    bool bought;
};

class BuyTest : public GarageTest, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(BuyTest, ABuyNeedsTheWholePrice) {
    const BuyCase& c = GetParam();
    prefs().setInt("TotalCurrency", c.balance);
    prefs().setInt("LevelUnlockNumber", 2);
    openGarage();
    garage->OpenCar(2);  // price 1000
    expectLocked(1000, "0 / 3");
    press(*garage->buy);
    // The exact balance goes to 1000 - 1000 = 0, and a refused purchase takes nothing.
    EXPECT_EQ(GameCurrency::GetTotalCurrency(), c.bought ? 0 : c.balance);
    // A refusal leaves the key absent rather than storing a negative answer.
    EXPECT_EQ(prefs().hasKey("Car2"), c.bought);
    if (c.bought) {
        EXPECT_EQ(prefs().getString("Car2"), "True");
    }
    // A purchase also moves the stored level number up by one, from 2 to 3.
    EXPECT_EQ(prefs().getInt("LevelUnlockNumber", -1), c.bought ? 3 : 2);
    EXPECT_EQ(shown(garage->NotEnoughCoinPanel), !c.bought);
    // The coin display of the menu follows at once, without the menu being opened again.
    EXPECT_EQ(menu->TotalCoins->front()->text, std::to_string(c.bought ? 0 : c.balance));
    if (c.bought)
        expectOwned();
    else
        expectLocked(1000, "0 / 3");
}

// The two balances lie on either side of the limit: 999 is one coin short and 1000 just enough, so
// a comparison that demanded more than the price would fail.
INSTANTIATE_TEST_SUITE_P(Balance, BuyTest,
                         ::testing::Values(BuyCase{"OneShort", 999, false}, BuyCase{"Exact", 1000, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GarageTest, ThreeWatchedAdsEarnThePlaneAndLeaveTheBalanceWhereItWas) {
    startAds();
    prefs().setInt("TotalCurrency", 40);
    openGarage();
    garage->OpenCar(1);  // price 500, 3 ads
    countAd();
    expectLocked(500, "1 / 3");
    // Lets the one-second spacing pass; an ad counted sooner would leave the counter at 1.
    runFor(1.0);
    countAd();
    expectLocked(500, "2 / 3");
    runFor(1.0);
    // Cleared before the third ad, so that the list below holds the movements of the unlock alone.
    recorder.clear();
    countAd();
    expectOwned();
    // The 500 for the plane are credited and spent again, so 40 + 500 - 500 leaves 40.
    EXPECT_EQ(GameCurrency::GetTotalCurrency(), 40);
    EXPECT_EQ(prefs().getString("Car1"), "True");
    EXPECT_EQ(prefs().getInt("Car1CarAdsCount"), 3);
    std::vector<std::string> movements;
    for (const auto& e : recorder.events())
        if (e.service == "gameanalytics" && e.name == "resource")
            movements.push_back(e.fields.at("flowType").get<std::string>() + " " +
                                e.fields.at("itemType").get<std::string>() + " " +
                                std::to_string(e.fields.at("amount").get<int>()));
    // The order matters: the price is credited before the purchase, as the 40 coins in stock would
    // not cover it.
    EXPECT_EQ(movements, (std::vector<std::string>{"Source Rewarded Plane 500", "Sink Plane Purchase 500"}));
}

TEST_F(GarageTest, TwoPayoutsWithinASecondCountOnce) {
    startAds();
    openGarage();
    garage->OpenCar(3);
    countAd();
    runFor(0.5);
    garage->AddAdsCount();  // what the next payout runs, half a second later
    EXPECT_EQ(CarPrefs::GetCarAdCount(3), 1);
    EXPECT_EQ(garage->AdsCounterText->text, "1 / 3");
    // Together with the half second above, at least 1.1 s have passed since the payout that
    // counted, so the next one counts again.
    runFor(0.6);
    countAd();
    EXPECT_EQ(CarPrefs::GetCarAdCount(3), 2);
}

TEST_F(GarageTest, TwoPaintPayoutsTurnThePlaneBlackAndBackWithTheOfferTextFollowing) {
    startAds();
    openGarage();
    const auto& materials = garage->cars[0].PlaneMaterial;
    EXPECT_EQ(garage->PlanePaintText->text, "Watch Ad to Get Black Plane Color.");
    watchRewarded([&] { garage->VideoReward_ChangeColor(); });
    // Black with full alpha: the paint changes the colour and must not make the plane transparent.
    for (const auto& m : materials) EXPECT_EQ(rgba(m->color()), (std::vector<float>{0, 0, 0, 1}));
    EXPECT_EQ(garage->PlanePaintText->text, "Watch Ad to Reset Plane Color.");
    // The same payout works as a switch, so the second one brings white back.
    watchRewarded([&] { garage->VideoReward_ChangeColor(); });
    for (const auto& m : materials) EXPECT_EQ(rgba(m->color()), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_EQ(garage->PlanePaintText->text, "Watch Ad to Get Black Plane Color.");
    // The `false` ends the ad without a reward, so both colour and offer must stay as they were.
    watchRewarded([&] { garage->VideoReward_ChangeColor(); }, false);
    EXPECT_EQ(garage->PlanePaintText->text, "Watch Ad to Get Black Plane Color.") << "a declined ad paints nothing";
}

TEST_F(GarageTest, BackForgetsABrowsedPlaneAndSelectStoresTheShownOneAndLeadsToTheLevels) {
    // Plane 3 is made an owned one, so that the select button is available on it later in the
    // test.
    prefs().setString("Car3", "True");
    prefs().setInt("SelectedCar", 2);
    openGarage();
    press(*garage->next);
    ASSERT_EQ(garage->currentCar, 3);
    press(*garage->Back);
    EXPECT_TRUE(shown(menu->MainMenuPanel));
    // Browsing moved the plane on view to 3, but the stored selection is still 2, as leaving by
    // Back writes nothing to it.
    EXPECT_EQ(CarPrefs::GetSelectedCar(), 2);
    press(*menu->PlaneSelectionButton);
    EXPECT_EQ(garage->currentCar, 2) << "the stored plane shows next time";
    EXPECT_EQ(modelsShown(), std::vector<int>{2});

    press(*garage->next);
    press(*garage->select);
    EXPECT_EQ(CarPrefs::GetSelectedCar(), 3);
    // Selecting keeps the previous choice: 2 moves to the last plane while 3 becomes the selected
    // one.
    EXPECT_EQ(prefs().getInt("LastCar", -1), 2);
    EXPECT_EQ(MainMenu::CurrentPlaneNumber, 3);
    EXPECT_TRUE(shown(menu->LevelPanel));
    EXPECT_FALSE(shown(menu->PlaneSelection));
}

TEST_F(GarageTest, APlaneOnTrialOpensAsTheSelectionButShowsLocked) {
    // The trial is held in class-wide state and has to be set before the garage opens.
    GameCurrency::TryPlane = true;
    PlayerSelection::Var = 3;
    // Plane 3 is stored as selected but has no `Car3` key, so being selected must not pass for
    // being owned.
    prefs().setInt("SelectedCar", 3);
    openGarage();
    EXPECT_EQ(garage->currentCar, 3);
    expectLocked(1000, "0 / 3");
    runFor(1.05);
    // Checked first because the next line reads the entry at index 3.
    ASSERT_EQ(PlayerSelection::planesLocked->size(), garage->cars.size());
    EXPECT_FALSE(PlayerSelection::planesLocked.value()[3]);
}

}  // namespace
}  // namespace meta
