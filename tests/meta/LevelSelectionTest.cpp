// Level selection: the buttons for a fresh, a partly and a wholly won mode,
// the stars, the snap to the current level, starting a level through the
// scene loader, the reward button's ad and the back button.
#include "engine/ui/ScrollView.h"
#include "meta/LevelPrefs.h"
#include "shared/GameManagerState.h"
#include "shared/SceneLoader.h"
#include "tests/meta/MenuTestSupport.h"

namespace meta {
namespace {

// Each case drives a menu scene that is built from the fixture's fields when it loads, so
// `levelCount`, stored values and the ads handler must be in place before `openLevels`. The static
// helpers read a button's state from the objects shown on it, not from stored values.
class LevelSelectionTest : public test::MenuFixture {
protected:
    // A count of 0 writes no key, so the menu then reads a store without `UnlckedLevel0`, as on a
    // first start. The flag makes the menu open on the level panel, and the extra 0.1 s is five
    // frames.
    void openLevels(int unlocked) {
        if (unlocked > 0) prefs().setInt("UnlckedLevel0", unlocked);
        MainMenu::FirstOpenLevelSelection = true;
        openMenu();
        runFor(0.1);  // past the snap
    }
    Level& button(int i) const { return *levels->LevelList.at(std::size_t(i)); }
    static bool open(const Level& l) { return l.LevelButton->interactable && !shown(l.Locked); }
    static bool current(const Level& l) { return shown(l.CurrentLevelActiveObject); }
    static bool reward(const Level& l) { return shown(l.RewardedButton->object()); }
    static bool animated(const Level& l) { return l.getComponent<eng::Animator>()->enabled(); }
    // Compares the horizontal edges only, with half a unit of tolerance for float rounding in the
    // scroll position. A button cut off at either side counts as out of view.
    bool inView(const Level& l) const {
        const eng::Rect view = levels->Modes[0].scroll->screenRect();
        const eng::Rect r = l.getComponent<eng::ui::RectLayout>()->screenRect();
        return r.x >= view.x - 0.5f && r.x + r.w <= view.x + view.w + 0.5f;
    }
};

// `unlocked` is the stored value, which is also the index of the current level: with 4 stored,
// buttons 0 to 4 are open and button 4 is current. A value equal to `levels` means there is no
// current level left.
struct UnlockCase {
    const char* name;
    int levels;
    int unlocked;
    int current;  // -1: none
};

class UnlockTest : public LevelSelectionTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(UnlockTest, OpenUpToTheCurrentLevelTheNextOffersARewardTheRestClosed) {
    const UnlockCase& c = GetParam();
    // Must come before `openLevels`, because the scene builder reads the count while the menu
    // loads.
    levelCount = c.levels;
    openLevels(c.unlocked);
    // Stops the case here if the list is short, since the loop below indexes it up to `c.levels`.
    ASSERT_EQ(levels->LevelList.size(), std::size_t(c.levels));
    for (int i = 0; i < c.levels; ++i) {
        SCOPED_TRACE("button " + std::to_string(i));
        const Level& l = button(i);
        EXPECT_EQ(l.LevelNo, i);
        EXPECT_EQ(l.LevelNoText->text, "Level " + std::to_string(i + 1));
        EXPECT_EQ(open(l), i <= c.unlocked);
        EXPECT_EQ(shown(l.Locked), i > c.unlocked);
        EXPECT_EQ(current(l), i == c.current);
        EXPECT_EQ(animated(l), i == c.current);
        // The reward button stands on the first closed level only. With 4 of 10 that is button 5,
        // while 6 to 9 are plainly locked; with all ten open the index would be 11, so no button
        // offers it.
        EXPECT_EQ(reward(l), i == c.unlocked + 1);
    }
    // With every level won there is no current one, and the view is expected at the last button,
    // index 9 of ten.
    const int snapped = c.current >= 0 ? c.current : c.levels - 1;
    EXPECT_TRUE(inView(button(snapped))) << "the scroll brings the current level into view";
    // The stored value may run past the last index, so the mode's count is capped: 10 stored with
    // ten levels gives 9.
    EXPECT_EQ(levels->SelectedMode->totalUnlockedLevels, std::min(c.unlocked, c.levels - 1));
}

INSTANTIATE_TEST_SUITE_P(Counts, UnlockTest,
                         ::testing::Values(UnlockCase{"FreshInstall", 10, 0, 0}, UnlockCase{"FourOfTen", 10, 4, 4},
                                           UnlockCase{"AllTen", 10, 10, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelSelectionTest, StoredStarsShowOnTheirOwnButton) {
    // The key holds the mode and then the zero-based level, so `Stars 0 3` belongs to the button
    // labelled "Level 4".
    prefs().setInt("Stars 0 3", 2);
    prefs().setInt("Stars 0 0", 3);
    openLevels(5);
    auto starsShown = [&](int i) {
        std::vector<bool> out;
        for (const auto& s : button(i).Stars) out.push_back(shown(s->object()));
        return out;
    };
    EXPECT_EQ(starsShown(3), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(button(3).LevelNoText->text, "Level 4");
    EXPECT_EQ(starsShown(0), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(starsShown(1), (std::vector<bool>{false, false, false}));
}

TEST_F(LevelSelectionTest, TheThirdButtonStoresItsChoiceAndLoadsItsRecordsSceneThroughTheLoader) {
    // The loader is created in the boot scene, before the menu replaces it; the assertion after
    // `openLevels` proves that it outlived that load.
    auto& loader = engine.scenes().activeScene()->createObject("SceneLoader").addComponent<play::SceneLoader>();
    openLevels(4);
    ASSERT_EQ(play::SceneLoader::instance.get(), &loader);
    // The fixture's records hold level indices 0 to 2, so a 7 left here would show that the press
    // stored nothing.
    play::GameManagerState::Level = 7;
    press(*button(2).LevelButton);
    EXPECT_EQ(prefs().getInt("SelectedLevel0", -1), 2);
    EXPECT_EQ(play::GameManagerState::Level, 2) << "the third record's level index";
    EXPECT_FALSE(LevelPrefs::CanUnlockLevel) << "not the current level: a win unlocks nothing";
    EXPECT_TRUE(loader.isLoading());
    // Loading is spread over frames. The cap of 400 frames, 8 s of fake time, ends the loop if the
    // loader never finishes.
    for (int i = 0; i < 400 && loader.isLoading(); ++i) step();
    // Record 2 holds scene number 10 + 2, which is the number in the scene's name and not its
    // place in the build list.
    EXPECT_EQ(activeName(), "Scene 12");
}

class RewardLevelTest : public LevelSelectionTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RewardLevelTest, AWatchedAdOpensTheNextLevelEvenAfterAnEarlierLevelWasPlayed) {
    const bool watched = GetParam();
    startAds();
    // With a level other than the frontier selected, the plain count update is refused, as
    // SavedStateTest shows for level 2 of 5. The reward has to open the next level all the same.
    LevelPrefs::SetSelectedLevel(1, 0);  // replayed an earlier level last
    openLevels(4);
    // Invokes the click directly because `watchRewarded` steps the frames itself. The button is
    // looked up inside the lambda, when the ad is already loaded.
    watchRewarded([&] { button(5).RewardedButton->onClick.invoke(); }, watched);
    runFor(0.1);
    // A watched ad moves the count from 4 to 5, so level 5 becomes current and the offer moves on
    // to button 6. A declined one leaves 4 current and the offer on button 5.
    EXPECT_EQ(LevelPrefs::GetTotalLevel(0), watched ? 5 : 4);
    EXPECT_EQ(open(button(5)), watched);
    EXPECT_EQ(current(button(5)), watched);
    EXPECT_EQ(current(button(4)), !watched);
    EXPECT_EQ(reward(button(6)), watched);
    EXPECT_EQ(reward(button(5)), !watched);
}

INSTANTIATE_TEST_SUITE_P(Ad, RewardLevelTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Watched" : "Declined"; });

TEST_F(LevelSelectionTest, BackLeadsToThePlaneSelection) {
    openLevels(0);
    press(*levels->BackButton);
    EXPECT_TRUE(shown(menu->PlaneSelection));
    EXPECT_FALSE(shown(menu->LevelPanel));
}

TEST_F(LevelSelectionTest, GetPoolMakesOneButtonPerLevelFromTheFirstModesTemplatesInTurn) {
    openLevels(0);
    meta::Mode& mode = levels->Modes[0];
    // The new parent is empty, so the ten buttons already built under the old one don't enter the
    // child count.
    eng::SceneObject& pool = mode.Parent->createChild("Pool");
    mode.Parent = &pool;
    // Two templates for ten levels: the expected order is A, B, A and so on, so the third child
    // shows that the choice wraps around.
    mode.LevelButtonPrefab = {eng::makeTemplate("A", [](eng::SceneObject&) {}),
                              eng::makeTemplate("B", [](eng::SceneObject&) {})};
    levels->GetPool();
    ASSERT_EQ(pool.childCount(), levels->Levels.size());
    EXPECT_EQ(pool.child(0).name(), "A");
    EXPECT_EQ(pool.child(1).name(), "B");
    EXPECT_EQ(pool.child(2).name(), "A");
}

}  // namespace
}  // namespace meta
