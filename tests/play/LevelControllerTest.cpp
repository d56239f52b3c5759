// The level controller: the scene held still until the tap, the spawn of a
// run, the tutorial key, one result per run, the AI's earlier finish, the
// two win panels, the unlock of the next level, stars and coins.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/math/Vector.h"
#include "meta/LevelPrefs.h"
#include "tests/play/PlayTestSupport.h"

namespace play::test {
namespace {

// Plays runs through the level controller and checks what they leave on the HUD, in the coin total
// and in the stored preferences. A test sets its preferences, starts a run with startRun or with
// buildLevel, step and tap, then ends it by flying the plane to the finish or by calling
// CallGameEnd. The result comes about five seconds after the end, which is why most tests run for
// 5.1 s before they look at panels, stars or coins. Preferences are both input and output here:
// they choose the level and the panel, and they receive the unlocks and stars.
class LevelControllerTest : public PlayFixture {
protected:
    // The player's plane reaches the finish with `passed` check points counted.
    void finishWith(int passed) {
        // The tap that spawns a run sets StarPick back to 0, so finishWith belongs after the start
        // of the run. The count is written before the plane moves, so that it is in place when the
        // finish is reached.
        GameManager::StarPick = passed;
        flyPlaneTo(finish().placement().position());
    }
    int coins() const { return meta::GameCurrency::GetTotalCurrency(); }
    bool anyResultShown() const { return shown(hud->VictoryPanel) || shown(hud->WonPanel) || shown(hud->FailedPanel); }
};

TEST_F(LevelControllerTest, NothingMovesBeforeTheTap) {
    buildLevel();
    // A rigid body hanging in the air makes physics visible: it starts to fall as soon as the
    // simulation runs.
    eng::SceneObject& crate = scene->createObject("Crate");
    crate.placement().setPosition({50.0f, 40.0f, 0.0f});
    crate.addComponent<eng::RigidBody>();
    crate.addComponent<eng::BoxCollider>();

    step();  // the controller's first frame
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(shown(hud->TapToContinue->object()));
    EXPECT_FALSE(shown(hud->TutorialObject));
    const eng::Vec3 crateAt = crate.placement().position();
    const double sceneTime = engine.time().time();

    // Three seconds of frames are far more than the AI manager's half second, so the empty lists
    // show that its wait does not advance while the time scale is 0.
    runFor(3.0);
    EXPECT_EQ(crate.placement().position(), crateAt) << "no physics";
    EXPECT_EQ(engine.time().time(), sceneTime) << "no scaled time";
    EXPECT_TRUE(aiManager->AIPlanes.empty()) << "the AI manager's half-second wait has not ended";
    EXPECT_TRUE(gm->AiPlanesList.empty());
    EXPECT_FALSE(gm->CurrentPlayer);

    tap();
    EXPECT_EQ(engine.time().timeScale(), 1.0f);
    EXPECT_FALSE(shown(hud->TapToContinue->object()));
    steps(2);
    EXPECT_LT(crate.placement().position().y, crateAt.y) << "physics runs from the tap on";
}

TEST_F(LevelControllerTest, TheTapSpawnsTheRun) {
    LevelOptions o;
    o.aiPlanes = 2;
    o.planeHeading = 70.0f;
    meta::prefs().setInt("Tutorial", 1);
    buildLevel(o);
    step();
    // Set after the controller's first frame and to a value other than 0, so that the 0 checked
    // below has to come from the tap.
    GameManager::StarPick = 4;  // left over from an earlier run
    tap();

    EXPECT_EQ(GameManager::StarPick, 0);
    // An assertion that stops the test, because the loop below indexes two entries.
    ASSERT_EQ(gm->AiPlanesList.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(gm->AiPlanesList[i]->name(), "AIPlane");
        EXPECT_EQ(gm->AiPlanesList[i]->placement().position(), gm->AISpownPosition[i]->placement().position());
    }
    const GameLevels& entry = gm->gameLevels[1];  // GameManager::Level
    ASSERT_TRUE(gm->CurrentPlayer);
    EXPECT_TRUE(near(pilot().placement().position(), entry.PilotPos->placement().position(), 1e-3f));
    EXPECT_TRUE(eng::quatEquals(pilot().placement().rotation(), eng::Quat(1, 0, 0, 0))) << "the spawn point's turn is not used";
    ASSERT_TRUE(gm->ThirdPersonBound);
    EXPECT_EQ(gm->ThirdPersonBound->placement().position(), entry.PilotPos->placement().position());
    ASSERT_TRUE(gm->PlaneObject);
    EXPECT_EQ(plane().name(), "PlayerPlane") << "Planes[SelectedCar]";
    EXPECT_EQ(plane().placement().position(), o.planeSpawn);
    EXPECT_TRUE(eng::quatEquals(plane().placement().rotation(), entry.PlanePos->placement().rotation()));
    ASSERT_TRUE(gm->CurrentGameLevel);
    EXPECT_TRUE(course().object().compareTag("Level"));
    EXPECT_EQ(gm->EffectSound.get(), controllerObject->getComponent<eng::AudioSource>());

    EXPECT_EQ(brain->updateMethod, eng::CameraBrain::UpdateMethod::LateTick);
    EXPECT_EQ(brain->blendUpdateMethod, eng::CameraBrain::UpdateMethod::LateTick);
    for (const auto& o2 : hud->CharacterUI) EXPECT_TRUE(shown(o2));
    for (const auto& o2 : hud->PlaneUI) EXPECT_FALSE(shown(o2));
    EXPECT_TRUE(shown(course().LandingTimelineObject)) << "deactivated only with a landing sequence";
}

TEST_F(LevelControllerTest, ALandingSequenceWaitsInactiveUntilTheFinish) {
    LevelOptions o;
    o.landing = true;
    startRun(o);
    EXPECT_FALSE(shown(course().LandingTimelineObject));
    EXPECT_TRUE(gm->IsLandingTimeline());
}

class TutorialKey : public LevelControllerTest, public ::testing::WithParamInterface<bool> {};

// One key decides three objects together. Absent: the overlay is shown while the dolly track and
// the joystick are hidden. Present: the other way round. The tutorial page is 0 in both cases.
TEST_P(TutorialKey, DecidesBetweenOverlayAndDollyTrack) {
    const bool done = GetParam();
    startRun({}, done);
    EXPECT_EQ(shown(hud->TutorialObject), !done);
    EXPECT_EQ(shown(course().DollyTrack), done);
    EXPECT_EQ(shown(hud->StickObject), done) << "the joystick waits for the first tutorial step";
    EXPECT_EQ(tutorialPage(), 0);
}

INSTANTIATE_TEST_SUITE_P(LevelController, TutorialKey, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Present" : "Absent"; });

// The arguments of two successive CallGameEnd calls: true is a win, false a crash.
struct EndCase {
    bool first;
    bool second;
};

class SecondEnd : public LevelControllerTest, public ::testing::WithParamInterface<EndCase> {};

// Counted from the first end, the second comes at 2.0 s, no panel may show at 4.9 s, and the
// result must be there at 5.1 s. A second end with its own five-second wait would land at 7.0 s,
// so the last checks at 8.1 s would catch another payment or a changed panel.
TEST_P(SecondEnd, ChangesNeitherTheResultNorItsTime) {
    const EndCase c = GetParam();
    startRun();
    const int before = coins();

    gm->CallGameEnd(c.first);
    EXPECT_FALSE(gm->GameStatus);
    for (const auto& o : hud->CharacterUI) EXPECT_FALSE(shown(o));
    runFor(2.0);
    gm->CallGameEnd(c.second);
    EXPECT_EQ(gm->GameWon(), c.first);

    runFor(2.9);  // 4.9 s after the first end
    EXPECT_FALSE(anyResultShown());
    runFor(0.2);
    EXPECT_EQ(shown(hud->FailedPanel), !c.first);
    EXPECT_EQ(shown(hud->VictoryPanel), c.first);
    const int paid = coins() - before;
    EXPECT_EQ(gm->currentcoin, paid);

    runFor(3.0);  // past the time a second GameEnd would have come
    EXPECT_EQ(coins() - before, paid) << "paid once";
    EXPECT_EQ(shown(hud->FailedPanel), !c.first);
    EXPECT_EQ(shown(hud->VictoryPanel), c.first);
}

INSTANTIATE_TEST_SUITE_P(LevelController, SecondEnd,
                         ::testing::Values(EndCase{false, true}, EndCase{true, false}, EndCase{true, true},
                                           EndCase{false, false}),
                         [](const auto& info) {
                             return std::string(info.param.first ? "Win" : "Crash") + "Then" +
                                    (info.param.second ? "Win" : "Crash");
                         });

TEST_F(LevelControllerTest, AnAiPlaneThatFinishedFirstTurnsTheWinIntoALoss) {
    startRun();
    eng::SceneObject& ai = *gm->AiPlanesList.front();
    // The AI plane is placed on the finish, and one frame is enough for its arrival to be recorded
    // in AiWon.
    ai.placement().setPosition(finish().placement().position());
    step();
    EXPECT_TRUE(gm->AiWon);
    EXPECT_TRUE(gm->GameStatus) << "an AI finish does not end the run";
    // Takes the AI plane away again, so that the player later reaches the finish without it.
    ai.placement().setPosition({-500.0f, 30.0f, 0.0f});
    runFor(3.0);

    // With a count of 0, a win of level 0 would raise it to 1, so the 0 read at the end shows that
    // no unlock took place.
    meta::prefs().setInt("UnlckedLevel0", 0);
    finishWith(6);
    // GameWon still reports the player's own finish. The AI's earlier arrival changes the outcome
    // only when the result is shown, so this flag alone does not tell which panel will open.
    EXPECT_TRUE(gm->GameWon());
    runFor(5.1);
    EXPECT_TRUE(shown(hud->FailedPanel));
    EXPECT_FALSE(shown(hud->VictoryPanel));
    EXPECT_FALSE(shown(hud->WonPanel));
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(meta::LevelPrefs::GetTotalLevel(0), 0);
    EXPECT_FALSE(meta::prefs().hasKey("TryPlanesNumber")) << "a loss stops before the win panels";
}

struct PanelCase {
    // An empty value means that the key is not written at all, which is a different start from a
    // stored 0.
    std::optional<int> stored;
    bool firstPanel;  // OpenWonPanel (VictoryPanel), else OpenVictoryPanel (WonPanel)
    int after;
};

class WinPanel : public LevelControllerTest, public ::testing::WithParamInterface<PanelCase> {};

// The border lies between 3 and 4. Absent, 0 and 3 open the first panel and leave a stored 0, so a
// missing key is created and a 3 is reset; 4 and 9 open the second panel and keep their value.
TEST_P(WinPanel, IsChosenByTryPlanesNumber) {
    const PanelCase c = GetParam();
    if (c.stored) meta::prefs().setInt("TryPlanesNumber", *c.stored);
    startRun();
    // Shown by hand, because only a visible button can reveal that the second panel hides it.
    hud->planeTryButton->setActive(true);
    finishWith(6);
    runFor(5.1);
    EXPECT_EQ(shown(hud->VictoryPanel), c.firstPanel);
    EXPECT_EQ(shown(hud->WonPanel), !c.firstPanel);
    EXPECT_EQ(shown(hud->planeTryButton), c.firstPanel);
    EXPECT_TRUE(meta::prefs().hasKey("TryPlanesNumber"));
    // The default of -1 keeps a missing key from passing as a stored 0.
    EXPECT_EQ(meta::prefs().getInt("TryPlanesNumber", -1), c.after);
}

INSTANTIATE_TEST_SUITE_P(LevelController, WinPanel,
                         ::testing::Values(PanelCase{std::nullopt, true, 0}, PanelCase{0, true, 0},
                                           PanelCase{3, true, 0}, PanelCase{4, false, 4}, PanelCase{9, false, 9}),
                         [](const auto& info) {
                             return info.param.stored ? "Stored" + std::to_string(*info.param.stored)
                                                      : std::string("Absent");
                         });

// Both `unlocked` and `chosen` count from 0, and the level that can raise the count is the one
// where they are equal. With 3 unlocked, winning level 3 gives 4, while replaying level 1 leaves
// 3.
struct UnlockCase {
    int unlocked;
    int chosen;
    int after;
};

class Unlock : public LevelControllerTest, public ::testing::WithParamInterface<UnlockCase> {};

TEST_P(Unlock, OnlyAWinOfTheModesCurrentLevelRaisesTheCount) {
    const UnlockCase c = GetParam();
    meta::prefs().setInt("UnlckedLevel0", c.unlocked);
    meta::LevelPrefs::SetSelectedLevel(c.chosen, 0);  // as the level selection does
    startRun();
    finishWith(3);
    runFor(5.1);
    EXPECT_EQ(meta::LevelPrefs::GetTotalLevel(0), c.after);
}

INSTANTIATE_TEST_SUITE_P(LevelController, Unlock,
                         ::testing::Values(UnlockCase{3, 3, 4}, UnlockCase{3, 1, 3}, UnlockCase{0, 0, 1}),
                         [](const auto& info) {
                             return "Unlocked" + std::to_string(info.param.unlocked) + "Chose" +
                                    std::to_string(info.param.chosen);
                         });

TEST_F(LevelControllerTest, ALossUnlocksNothing) {
    // Level 0 with nothing unlocked is the very choice where a win would raise the count to 1, so
    // the 0 below is the effect of the loss.
    meta::LevelPrefs::SetSelectedLevel(0, 0);
    startRun();
    gm->CallGameEnd(false);
    runFor(5.1);
    EXPECT_TRUE(shown(hud->FailedPanel));
    EXPECT_EQ(meta::LevelPrefs::GetTotalLevel(0), 0);
    EXPECT_FALSE(meta::prefs().hasKey("Stars 0 0"));
    EXPECT_EQ(coins(), 0);
}

struct StarsCase {
    int passed;
    int stars;
};

class StarsAndCoins : public LevelControllerTest, public ::testing::WithParamInterface<StarsCase> {};

// Of six check points, 6 give three stars, 5 and 4 give two, and 1 or 0 give none. Stars then
// scale the payment, so a win can also pay nothing.
TEST_P(StarsAndCoins, FollowTheShareOfCheckPointsPassed) {
    const StarsCase c = GetParam();
    // The argument orders differ: SetSelectedLevel takes the level before the mode, while GetStars
    // and the "Stars 0 2" key put the mode first. Both mean level 2 of mode 0.
    meta::LevelPrefs::SetSelectedLevel(2, 0);
    // A balance to start from shows that the payment is added to the total and does not replace
    // it.
    meta::prefs().setInt("TotalCurrency", 100);
    startRun();
    finishWith(c.passed);
    runFor(5.1);

    EXPECT_EQ(meta::LevelPrefs::GetStars(0, 2), c.stars);
    EXPECT_EQ(meta::prefs().hasKey("Stars 0 2"), c.stars > 0) << "0 stars beat nothing stored";
    for (int i = 0; i < 3; ++i) EXPECT_EQ(shown(hud->Stars[static_cast<std::size_t>(i)]), i < c.stars);

    const int paid = coins() - 100;
    EXPECT_EQ(gm->currentcoin, paid);
    EXPECT_EQ(hud->WinCoinText->text, std::to_string(paid));
    if (c.stars == 0) {
        EXPECT_EQ(paid, 0);
        EXPECT_EQ(hud->WinCoinText->text, "0");
    } else {
        // One amount is drawn per result and multiplied by the stars, so the payment divides
        // evenly. Two stars pay an even sum from 500 (2 x 250) to 598 (2 x 299).
        EXPECT_EQ(paid % c.stars, 0);
        EXPECT_GE(paid / c.stars, 250);
        EXPECT_LE(paid / c.stars, 299);
    }
    // This has to hold before back() is read, since it guarantees that there is an event. The
    // event is sent for a win without stars too, with an amount of 0.
    ASSERT_EQ(recorder.count("gameanalytics", "resource"), 1);
    const auto& event = recorder.events().back();
    EXPECT_EQ(event.fields["itemType"], "Victory");
    EXPECT_EQ(event.fields["itemId"], "1");
    EXPECT_EQ(event.fields["currency"], "Currency");
    EXPECT_EQ(event.fields["flowType"], "Source");
    EXPECT_FLOAT_EQ(event.fields["amount"].get<float>(), static_cast<float>(paid));
}

INSTANTIATE_TEST_SUITE_P(LevelController, StarsAndCoins,
                         ::testing::Values(StarsCase{6, 3}, StarsCase{4, 2}, StarsCase{5, 2}, StarsCase{1, 0},
                                           StarsCase{0, 0}),
                         [](const auto& info) { return std::to_string(info.param.passed) + "Of6"; });

// After one regular finish GameEnd is called directly, and each call draws again. Six check points
// give three stars, so currentcoin / 3 recovers the draw. With 50 equally likely values, 3000
// draws miss a given one with a chance of about 0.98^3000, far below one in a billion, so both
// ends can be compared exactly.
TEST_F(LevelControllerTest, TheCoinDrawCoversExactly250To299PerStar) {
    startRun();
    finishWith(6);
    runFor(5.1);
    // Both start values lie outside the range on the far side, so the first draw replaces them.
    int lowest = 1000;
    int highest = 0;
    for (int i = 0; i < 3000; ++i) {
        gm->GameEnd();
        ASSERT_EQ(gm->currentcoin % 3, 0);
        lowest = std::min(lowest, gm->currentcoin / 3);
        highest = std::max(highest, gm->currentcoin / 3);
    }
    EXPECT_EQ(lowest, 250);
    EXPECT_EQ(highest, 299) << "300 is excluded";
}

// `passed` is turned into stars before it is compared with `stored`: 4 check points are two stars,
// which lose to a stored 3 but replace a stored 1, and 1 check point is no star and leaves a
// stored 2.
struct KeepCase {
    int stored;
    int passed;
    int kept;
};

class StoredStars : public LevelControllerTest, public ::testing::WithParamInterface<KeepCase> {};

TEST_P(StoredStars, AreNeverLowered) {
    const KeepCase c = GetParam();
    meta::LevelPrefs::SetSelectedLevel(2, 0);
    meta::prefs().setInt("Stars 0 2", c.stored);
    startRun();
    finishWith(c.passed);
    runFor(5.1);
    EXPECT_EQ(meta::LevelPrefs::GetStars(0, 2), c.kept);
}

INSTANTIATE_TEST_SUITE_P(LevelController, StoredStars,
                         ::testing::Values(KeepCase{3, 4, 3}, KeepCase{1, 4, 2}, KeepCase{2, 1, 2}),
                         [](const auto& info) {
                             return "Stored" + std::to_string(info.param.stored) + "Passed" +
                                    std::to_string(info.param.passed);
                         });

// The course is looked up while the controller still exists, and its GameLevel is sought one frame
// after the destruction, when it has to be gone with its owner.
TEST_F(LevelControllerTest, DestroyingTheControllerDestroysItsCourse) {
    startRun();
    eng::SceneObject& courseObject = course().object();
    controllerObject->destroy();
    step();
    EXPECT_EQ(courseObject.getComponent<GameLevel>(), nullptr);
}

}  // namespace
}  // namespace play::test
