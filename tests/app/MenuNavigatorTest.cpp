// The bot's way through the menus, by the pointer only, on a small menu
// built in code: it reaches the wanted level's scene, and stops with a reason
// at a locked one.
#include <gtest/gtest.h>

#include "app/MenuNavigator.h"
#include "app/PointerDriver.h"
#include "meta/LevelPrefs.h"
#include "tests/meta/MenuTestSupport.h"

namespace app {
namespace {

class MenuNavigatorTest : public meta::test::MenuFixture {
protected:
    // Steps with the navigator until `done` or `seconds` of game time.
    void drive(int level, double seconds, const std::function<bool()>& done) {
        for (int i = 0; i < int(seconds / kFrame) && !done(); ++i) {
            finger.beginFrame();
            navigator.step(level);
            step();
        }
    }
    PointerDriver finger{*input, 1};
    MenuNavigator navigator{engine, finger};
};

TEST_F(MenuNavigatorTest, PressesTheWantedOpenLevelAndItsSceneLoads) {
    meta::prefs().setInt("UnlckedLevel0", 2);
    meta::MainMenu::FirstOpenLevelSelection = true;
    openMenu();
    drive(2, 10.0, [&] { return activeName() != "2 - Main Menu"; });
    EXPECT_EQ(activeName(), "Scene 12");
    EXPECT_EQ(meta::LevelPrefs::GetSelectedLevel(0), 2);
    EXPECT_TRUE(navigator.blocked().empty()) << navigator.blocked();
    EXPECT_EQ(navigator.levelCount(), levelCount);
}

TEST_F(MenuNavigatorTest, StopsAtALockedLevelOrOneThatIsNotThere) {
    meta::MainMenu::FirstOpenLevelSelection = true;
    openMenu();
    drive(4, 3.0, [&] { return !navigator.blocked().empty(); });
    EXPECT_EQ(navigator.blocked(), "level 5 is locked");
    EXPECT_EQ(activeName(), "2 - Main Menu");

    MenuNavigator beyond{engine, finger};
    for (int i = 0; i < 10 && beyond.blocked().empty(); ++i) {
        beyond.step(levelCount);
        step();
    }
    EXPECT_EQ(beyond.blocked(), "level selection has no level " + std::to_string(levelCount + 1));
}

}  // namespace
}  // namespace app
