// The saved game state on a fresh and on a used settings store.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "meta/CarPrefs.h"
#include "meta/GameCurrency.h"
#include "meta/LevelPrefs.h"
#include "meta/LevelSelection.h"
#include "meta/SoundManagerPrefs.h"
#include "services/analytics/sdk/MemoryRecorder.h"
#include "services/analytics/sdk/gameanalytics/DesktopGameAnalytics.h"

namespace meta {
namespace {

// Works on the engine's settings store without a menu. Analytics runs against memory, so a case
// can check both what was saved and what was reported for it.
class SavedStateTest : public ::testing::Test {
protected:
    SavedStateTest() {
        // The clock always returns 0, so no event depends on real time. The service is installed
        // before any currency call, as those calls report through it.
        auto ga = std::make_shared<gameanalytics::DesktopGameAnalytics>(recorder, [] { return 0.0; });
        ga->Initialize();
        engine.setService<gameanalytics::GameAnalytics>(ga);
        eng::StaticLifetimes::resetAll();
    }
    eng::SettingsStore& store() { return engine.settings(); }
    int resourceEvents() const { return recorder.count("gameanalytics", "resource"); }

    // Declared before the engine so that it is destroyed after it: the analytics service held by
    // the engine writes into this recorder.
    analytics::MemoryRecorder recorder;
    eng::Engine engine;
};

TEST_F(SavedStateTest, FreshStoreReadsEveryDefault) {
    EXPECT_EQ(GameCurrency::GetTotalCurrency(), 0);
    EXPECT_EQ(GameCurrency::GetTotalNOs(), 0);
    EXPECT_EQ(LevelPrefs::GetTotalLevel(0), 0);
    EXPECT_EQ(LevelPrefs::GetSelectedLevel(0), 0);
    EXPECT_EQ(LevelPrefs::GetStars(0, 4), 0);
    EXPECT_EQ(CarPrefs::GetSelectedCar(), 0);
    EXPECT_EQ(CarPrefs::GetCarAdCount(3), 0);
    // The test passes the default of 1 itself, so this only shows that no volume is stored yet
    // under the key.
    EXPECT_FLOAT_EQ(store().getFloat(SoundManagerPrefs::VFX_Volume, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(store().getFloat(SoundManagerPrefs::Music_Volume, 1.0f), 1.0f);
    EXPECT_FALSE(GameCurrency::TryPlane);
    EXPECT_EQ(LevelSelection::Mode, 0);
}

TEST_F(SavedStateTest, KeyNamesAndCompositeForms) {
    struct Case {
        std::function<void()> write;
        std::string key;
        int value;
    };
    // The writes share one store and run in this order. The total is written before a level is
    // selected on purpose: with level 1 selected and 2 unlocked the flag would be off and the
    // write refused. Car 12 shows that the number goes into the key unpadded.
    const Case cases[] = {
        {[] { GameCurrency::AddCurrency(7, "t", "i", gameanalytics::GAResourceFlowType::Source); }, "TotalCurrency", 7},
        {[] { GameCurrency::AddNOs(); }, "PlaneNOs", 1},
        {[] { LevelPrefs::SetTotalLevel(2, 0); }, "UnlckedLevel0", 2},
        {[] { LevelPrefs::SetSelectedLevel(1, 0); }, "SelectedLevel0", 1},
        {[] { LevelPrefs::SetStars(3, 0, 4); }, "Stars 0 4", 3},
        {[] { CarPrefs::SelectCar(3); }, "SelectedCar", 3},
        {[] { CarPrefs::AddCarAdCount(3); }, "Car3CarAdsCount", 1},
        {[] { CarPrefs::AddCarAdCount(12); }, "Car12CarAdsCount", 1},
    };
    for (const auto& c : cases) {
        c.write();
        EXPECT_TRUE(store().hasKey(c.key)) << c.key;
        EXPECT_EQ(store().getInt(c.key), c.value) << c.key;
    }
    EXPECT_EQ(CarPrefs::boughtKey(12), "Car12");
    // The earlier `SelectCar(3)` replaced the default car 0 and stored it as the last one. The
    // fallback of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store().getInt("LastCar", -1), 0);
}

TEST_F(SavedStateTest, CanBuySpendsOnlyWhatTheBalanceCovers) {
    GameCurrency::AddCurrency(500, "Reward", "Daily", gameanalytics::GAResourceFlowType::Source);
    // Adding currency reports an event too, so the count is taken after it and only the purchases
    // are measured.
    const int eventsBefore = resourceEvents();
    // Despite its name, the call also spends. One coin short, 501 against 500, it must leave both
    // the balance and the event list alone; an exact 500 succeeds and leaves 0.
    EXPECT_FALSE(GameCurrency::CanBuy(501, "Plane", "2", gameanalytics::GAResourceFlowType::Sink));
    EXPECT_EQ(GameCurrency::GetTotalCurrency(), 500);
    EXPECT_EQ(resourceEvents(), eventsBefore) << "a failed buy sends nothing";

    EXPECT_TRUE(GameCurrency::CanBuy(500, "Plane", "2", gameanalytics::GAResourceFlowType::Sink));
    EXPECT_EQ(GameCurrency::GetTotalCurrency(), 0);
    ASSERT_EQ(resourceEvents(), eventsBefore + 1);
    const auto& last = recorder.events().back().fields;
    EXPECT_EQ(last.at("amount").get<double>(), 500.0) << "the sign lives in the flow type";
    // Searches the whole event as text, so a negative amount is caught in any other field as well.
    EXPECT_EQ(last.dump().find("-500"), std::string::npos);
}

TEST_F(SavedStateTest, NitroChargesNeverGoBelowZero) {
    // With no charge the call returns without writing. Checking for the key shows this, as reading
    // the total would give 0 either way.
    GameCurrency::MinNOs();
    EXPECT_FALSE(store().hasKey("PlaneNOs")) << "nothing written with no charge";
    GameCurrency::AddNOs();
    GameCurrency::MinNOs();
    EXPECT_EQ(GameCurrency::GetTotalNOs(), 0);
}

TEST_F(SavedStateTest, StarsKeepTheBest) {
    struct Case {
        int stored, offered, expected;
    };
    for (const Case c : {Case{3, 2, 3}, Case{2, 2, 2}, Case{1, 2, 2}, Case{0, 0, 0}}) {
        // Clears the result of the previous case, which would otherwise win as the better score.
        store().deleteAll();
        // A stored 0 means no key at all, so the last case covers offering 0 stars for a level
        // that was never won.
        if (c.stored > 0) store().setInt("Stars 0 4", c.stored);
        LevelPrefs::SetStars(c.offered, 0, 4);
        EXPECT_EQ(LevelPrefs::GetStars(0, 4), c.expected) << c.stored << " then " << c.offered;
    }
}

TEST_F(SavedStateTest, OnlyTheFrontierLevelUnlocksTheNext) {
    store().setInt("UnlckedLevel0", 5);
    // Level 2 lies behind the frontier of 5, which switches the flag off. The request for 6 that
    // follows is dropped and the count stays at 5.
    LevelPrefs::SetSelectedLevel(2, 0);
    EXPECT_FALSE(LevelPrefs::CanUnlockLevel);
    LevelPrefs::SetTotalLevel(LevelPrefs::GetTotalLevel(0) + 1, 0);
    EXPECT_EQ(LevelPrefs::GetTotalLevel(0), 5);

    // Selecting the frontier itself, 5 with 5 unlocked, switches the flag on, and the same request
    // now raises the count to 6. The order matters, since the flag is set at selection.
    LevelPrefs::SetSelectedLevel(5, 0);
    EXPECT_TRUE(LevelPrefs::CanUnlockLevel);
    LevelPrefs::SetTotalLevel(LevelPrefs::GetTotalLevel(0) + 1, 0);
    EXPECT_EQ(LevelPrefs::GetTotalLevel(0), 6);
    LevelPrefs::SetTotalLevel(3, 0);
    EXPECT_EQ(LevelPrefs::GetTotalLevel(0), 6) << "the count never goes down";
}

TEST_F(SavedStateTest, SelectCarKeepsTheReplacedOneAndAdCountLogs) {
    // Seeds a car other than the default, so that the stored `LastCar` of 1 must come from the
    // replaced selection.
    store().setInt("SelectedCar", 1);
    CarPrefs::SelectCar(3);
    EXPECT_EQ(store().getInt("LastCar"), 1);
    EXPECT_EQ(CarPrefs::GetSelectedCar(), 3);
    // Created just before the call, so the message found must come from the ad count and not from
    // the selection above.
    eng::LogCapture log;
    CarPrefs::AddCarAdCount(3);
    EXPECT_TRUE(log.contains("UnlockTry"));
}

TEST_F(SavedStateTest, LabelsMirrorTotalsAndDestroyedLabelsAreSkipped) {
    eng::Scene& scene = engine.scenes().createActiveScene("Menu");
    auto& a = scene.createObject("A").addComponent<eng::ui::Text>();
    auto& b = scene.createObject("B").addComponent<eng::ui::Text>();
    auto list = std::make_shared<TextList>(TextList{&a, &b});
    GameCurrency::AutomaticUpdateTotalCurrencyList(list);
    // The list still holds an entry for this label. The frame after it lets the destruction take
    // effect, so the next update meets an entry whose label is gone and must still reach the other
    // one.
    b.object().destroy();
    engine.advance(0.01);
    GameCurrency::AddCurrency(250, "Victory", "1", gameanalytics::GAResourceFlowType::Source);
    EXPECT_EQ(a.text, "250");
    EXPECT_EQ(list, GameCurrency::DisplayCurrencyTexts) << "the list itself is installed, not a copy";

    // Replaces the installed list, which cuts the first label off from updates. It keeps 250 while
    // the balance goes on to 251, so saving does not depend on having labels.
    GameCurrency::AutomaticUpdateTotalCurrencyList(std::make_shared<TextList>());
    GameCurrency::AddCurrency(1, "Victory", "1", gameanalytics::GAResourceFlowType::Source);
    EXPECT_EQ(a.text, "250") << "an empty list updates no label";
    EXPECT_EQ(GameCurrency::GetTotalCurrency(), 251) << "but still stores the balance";
}

}  // namespace
}  // namespace meta
