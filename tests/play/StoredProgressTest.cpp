// The level controller on a store holding indices and counts the game never
// wrote: a run still gets a plane, a win neither overflows nor writes keys
// for levels that do not exist.
#include <gtest/gtest.h>

#include <climits>

#include "meta/LevelPrefs.h"
#include "tests/play/PlayTestSupport.h"

namespace play::test {
namespace {

class StoredProgressTest : public PlayFixture, public ::testing::WithParamInterface<int> {};

TEST_P(StoredProgressTest, AMissingSelectedPlaneFliesTheFirstAndIsRepaired) {
    meta::prefs().setInt("Tutorial", 1);
    buildLevel();
    GameManager::Planes.value() = {GameManager::Planes->at(1)};  // one plane, index 0
    meta::prefs().setInt("SelectedCar", GetParam());
    eng::LogCapture log;
    step();
    tap();
    ASSERT_TRUE(gm->PlaneObject) << "the run must not wait for a plane that never comes";
    EXPECT_EQ(plane().name(), "PlayerPlane");
    EXPECT_EQ(log.errorLines().size(), 1u);
    EXPECT_EQ(meta::prefs().getInt("SelectedCar", -7), 0);
    EXPECT_EQ(meta::prefs().getInt("SelectedCar.corrupt"), GetParam());
}

INSTANTIATE_TEST_SUITE_P(LevelController, StoredProgressTest, ::testing::Values(1000000000, -1, 1));

TEST_F(PlayFixture, AWinOnExtremeStoredProgressStaysInRange) {
    meta::LevelPrefs::SetSelectedLevel(0, 0);
    meta::prefs().setInt("UnlckedLevel0", INT_MAX);
    meta::prefs().setInt("SelectedLevel0", 1000000000);
    meta::prefs().setInt("TotalCurrency", 2147483547);
    meta::LevelPrefs::CanUnlockLevel = true;
    startRun();
    GameManager::StarPick = 6;
    flyPlaneTo(course().FinishPoint->placement().position());
    runFor(5.1);
    ASSERT_TRUE(shown(hud->WonPanel) || shown(hud->VictoryPanel));
    EXPECT_GE(meta::prefs().getInt("UnlckedLevel0"), 0) << "no wrap to a negative count";
    EXPECT_FALSE(meta::prefs().hasKey("Stars 0 1000000000"));
    EXPECT_EQ(meta::prefs().getInt("TotalCurrency"), INT_MAX) << "the win saturates";
}

}  // namespace
}  // namespace play::test
