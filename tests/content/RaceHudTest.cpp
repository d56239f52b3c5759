// The race as the Test Course's HUD shows it, played through the real
// scene: the keys and pad buttons doing what their buttons do, the read-outs
// of a run, the finish moment and the result's place and time, the marker
// over the parked plane, the pitch inversion setting and the win panel's
// Next.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/game/PilotTemplates.h"
#include "content/game/TestCourseHud.h"
#include "engine/camera/FreeLookCamera.h"
#include "flight/CMDreloMobileFreeLookInput.h"
#include "play/DreloThirdPersonController.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "flight/AeroplaneController.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "meta/LevelPrefs.h"
#include "meta/Prefs.h"
#include "play/GameManager.h"
#include "play/HUDHandle.h"
#include "play/NextLevelButton.h"
#include "play/PlaneMarker.h"
#include "play/RaceHud.h"
#include "play/RaceStandings.h"
#include "play/TutorialPages.h"
#include "shared/GameLevel.h"
#include "tests/content/TestCourseFixture.h"

namespace content::test {
namespace {

// Drives the Test Course scene by simulated keys and pad buttons and reads back what the HUD, the
// plane and the stored settings show. A test usually goes through fly(), which dismisses the tap
// screen, walks the pilot to the plane and boards it, in that order, before it looks at flight
// controls or race read-outs. Button presses are observed by an extra click listener beside the
// button's own, so the real effects still happen. Finish tests call CallGameEnd directly and then
// let time run until the result appears.
struct RaceHud : TestCourseFixture {
    // The step after the press lets the game see the key down, and the step after the release lets
    // it see the key up, so the next call counts as a new press.
    void key(const std::string& name) {
        input->pressKey(name);
        step();
        input->releaseKey(name);
        step();
    }
    void padButton(const std::string& name) {
        input->pressGamepadButton(name);
        step();
        input->releaseGamepadButton(name);
        step();
    }
    // Counts the clicks of the named button's own listeners.
    int* countClicks(eng::SceneObject& button) {
        // The listener and counters_ share ownership, so the returned pointer stays valid until
        // the fixture ends, even if the button goes away with its scene. Each call adds a fresh
        // counter from 0 and leaves earlier ones counting.
        auto counter = std::make_shared<int>(0);
        button.getComponent<eng::ui::Button>()->onClick.addListener(eng::Action(std::function<void()>([counter] { ++*counter; })));
        counters_.push_back(counter);
        return counter.get();
    }
    std::string text(const std::string& name) { return find(name).getComponent<eng::ui::Text>()->text; }
    play::RaceHud& race() { return *hud().getComponent<play::RaceHud>(); }
    // Must return void, because ASSERT_TRUE leaves the function with a plain return.
    void fly() {
        tap();
        ASSERT_TRUE(walkToPlane());
        boardThroughHud();
    }

private:
    std::vector<std::shared_ptr<int>> counters_;
};

TEST_F(RaceHud, KeysAndPadButtonsRunTheListenersOfTheButtonsTheyStandFor) {
    struct Press {
        const char* what;
        bool pad;
        const char* button;  // the HUD object whose listeners must run once
    };
    eng::SceneObject& tapButton = hud().TapToContinue->object();
    int* taps = countClicks(tapButton);
    key("space");
    EXPECT_EQ(*taps, 1) << "Space dismisses the tap screen";
    EXPECT_FALSE(tapButton.activeSelf());
    EXPECT_TRUE(gm().CurrentGameLevel) << "the run started as the button starts it";
    // Enter would press the tap button too if it were still visible; the count staying at 1 shows
    // that visibility is checked.
    key("enter");
    EXPECT_EQ(*taps, 1) << "a hidden button is not pressed";

    ASSERT_TRUE(walkToPlane());
    int* boards = countClicks(*hud().EnterPlaneButton);
    key("e");
    EXPECT_EQ(*boards, 1);
    // Boarding takes time, so the test waits up to ten seconds for the plane to accept control
    // before it tries the flight keys.
    ASSERT_TRUE(runUntil(10.0, [&] { return plane()->getComponent<flight::AeroplaneUserControl4Axis>()->CanControl; }));
    run(1.0);

    // The order matters: Escape and Start each stand for both Pause and Resume, and which one runs
    // depends on whether the game is paused. Each pair leaves the game running again for the next
    // entry.
    const Press presses[] = {
        {"escape", false, game::kPauseButtonName}, {"escape", false, game::kResumeButtonName},
        {"start", true, game::kPauseButtonName},   {"start", true, game::kResumeButtonName},
        {"c", false, game::kCameraButtonName},     {"buttonnorth", true, game::kCameraButtonName},
    };
    for (const Press& p : presses) {
        // Pause, Resume and Camera each come up twice. A new counter per entry starts at 0, so 1
        // is the right count both times.
        int* clicks = countClicks(find(p.button));
        p.pad ? padButton(p.what) : key(p.what);
        EXPECT_EQ(*clicks, 1) << p.what << " -> " << p.button;
    }
    EXPECT_EQ(engine.time().timeScale(), 1.0f) << "paused and resumed twice";
    EXPECT_FALSE(hud().PausePanel->activeSelf());
}

TEST_F(RaceHud, ThePadsAButtonContinuesAndEnterBoards) {
    int* taps = countClicks(hud().TapToContinue->object());
    padButton("buttonsouth");
    EXPECT_EQ(*taps, 1);
    ASSERT_TRUE(walkToPlane());
    int* boards = countClicks(*hud().EnterPlaneButton);
    key("enter");
    EXPECT_EQ(*boards, 1);
    // The tap counter is still attached, so it would read 2 if Enter also reached the hidden tap
    // button.
    EXPECT_EQ(*taps, 1) << "one press, one button";
}

TEST_F(RaceHud, HeldNitroKeyBoostsWhileHeldLikeTheHeldButton) {
    // Set before the run starts, so that the nitro control has a charge to spend; the next test
    // does not set it and expects the ad button instead.
    meta::prefs().setInt("PlaneNOs", 1);
    fly();
    run(1.0);
    auto* aeroplane = plane()->getComponent<flight::AeroplaneController>();
    input->pressKey("n");
    run(0.5);
    EXPECT_TRUE(aeroplane->Bost()) << "boost while N is held";
    input->releaseKey("n");
    // The boost gets two steps to drop after the release.
    step();
    step();
    EXPECT_FALSE(aeroplane->Bost()) << "released with the key";
}

TEST_F(RaceHud, WithoutANitroChargeTheNitroKeyPressesTheAdButtonOverIt) {
    fly();
    run(0.5);
    // The ad button is a child of the nitro control, so it is looked up through it. It must be
    // visible first, since a hidden button takes no key press.
    eng::SceneObject* ad = hud().object().findChild(game::kNitroName)->findChild(game::kNitroAdButtonName);
    ASSERT_TRUE(ad->activeInHierarchy());
    int* adClicks = countClicks(*ad);
    key("n");
    EXPECT_EQ(*adClicks, 1);
    EXPECT_FALSE(plane()->getComponent<flight::AeroplaneController>()->Bost());
}

TEST_F(RaceHud, ARunShowsRingPlaceAndTimeThenTheFinishMomentAndTheResultsPlaceAndTime) {
    fly();
    run(1.0);
    play::GameLevel& level = *gm().CurrentGameLevel;
    // The last checkpoint is not counted as a ring: six checkpoints read "RING 1/5" at the start.
    const int rings = static_cast<int>(level.CheckPoints.size()) - 1;
    EXPECT_EQ(text("Ring Count"), "RING 1/" + std::to_string(rings));
    // The player's own plane is added to the AI planes, so four rivals make a field of five.
    const int planes = 1 + static_cast<int>(gm().AiPlanesList.size());
    const std::string pos = text("Race Position");
    // Only the total after the slash is checked, as the place itself depends on how the rivals are
    // flying: "2/5" gives "5".
    EXPECT_EQ(pos.substr(pos.find('/') + 1), std::to_string(planes));
    const std::string before = text("Race Time");
    run(1.0);
    EXPECT_NE(text("Race Time"), before) << "the clock runs";

    level.CheckPoints[0]->setActive(false);  // as the plane's pass switches it off
    step();
    EXPECT_EQ(text("Ring Count"), "RING 2/" + std::to_string(rings));

    gm().CallGameEnd(true);
    step();  // the clock stops at the next late tick
    const double runTime = hud().getComponent<play::RaceStandings>()->runTime();
    eng::SceneObject& moment = find(game::kFinishMomentName);
    run(0.5);
    EXPECT_TRUE(moment.activeInHierarchy()) << "FINISH shows right after the line";
    EXPECT_EQ(text("Finish Time"), play::RaceHud::clock(runTime));
    EXPECT_NE(text("Finish Place").find(std::to_string(planes)), std::string::npos);
    // With the 0.5 s before it, this reaches about 4.7 s after the end, when FINISH must be gone.
    // Another 0.5 s, to about 5.2 s, must bring up the result panel, so changing either delay in
    // the game can break these checks.
    run(4.2);
    EXPECT_FALSE(moment.activeInHierarchy()) << "gone before the result panel";
    run(0.5);
    ASSERT_TRUE(hud().VictoryPanel->activeSelf() || hud().WonPanel->activeSelf());
    // The result texts are siblings of the double-coin button, so they are reached through its
    // parent, whichever of the two panels is showing.
    eng::SceneObject* rewards = hud().DoubleCoin->object().parent();
    EXPECT_EQ(rewards->findChild("Result Time")->getComponent<eng::ui::Text>()->text, "TIME " + play::RaceHud::clock(runTime));
    EXPECT_EQ(rewards->findChild("Result Place")->getComponent<eng::ui::Text>()->text.rfind("PLACE ", 0), 0u);
}

TEST_F(RaceHud, TheParkedPlanesMarkerShowsOnFootAndGoesWithTheBoarding) {
    auto* marker = find(game::kPlaneMarkerName).getComponent<play::PlaneMarker>();
    tap();
    run(0.5);
    EXPECT_TRUE(marker->shown()) << "the plane is ahead of the pilot's camera at the start";
    ASSERT_TRUE(walkToPlane());
    boardThroughHud();
    step();
    EXPECT_FALSE(marker->shown());
    EXPECT_FALSE(find(game::kPlaneMarkerName).activeInHierarchy());
}

TEST_F(RaceHud, TheFollowCameraEasesRoundBehindThePilotWalkingAwayFromIt) {
    tap();
    run(0.5);
    walkToPlane(0.05);  // the tutorial's look-around drags bring the walking joystick
    auto* look = pilot()->object().findChild(game::kPilotCameraName)->getComponent<eng::FreeLookCamera>();
    ASSERT_TRUE(look);
    // Heading in degrees, 0 along +z and 90 along +x: an offset of 10 in x and 10 in z gives 45.
    // It is worked out anew on each call because the pilot moves.
    const auto headingToPlane = [&] {
        const eng::Vec3 to = plane()->placement().position() - pilot()->placement().position();
        return std::atan2(to.x, to.z) * 57.2957795f;
    };
    // The camera in front of the pilot, looking back at him.
    look->setHorizontalAxis(headingToPlane() + 160.0f);
    // Read before any step, so the camera has not yet begun to turn. The later check for more than
    // 150 degrees proves that the walk really started from the wrong side.
    const float before = std::fabs(flight::CMDreloMobileFreeLookInput::turnBetween(look->horizontalAxis(), headingToPlane()));
    ASSERT_TRUE(walkToPlane());
    const float after = std::fabs(flight::CMDreloMobileFreeLookInput::turnBetween(look->horizontalAxis(), headingToPlane()));
    EXPECT_GT(before, 150.0f);
    EXPECT_LT(after, 45.0f) << "behind the pilot as he reaches the plane";
}

TEST_F(RaceHud, ThePausePanelHidesTheTutorialCardUntilResumed) {
    tap();
    run(0.5);
    auto* pages = hud().TutorialObject->getComponent<play::TutorialPages>();
    ASSERT_EQ(pages->shownPage(), 0);
    // Page 0 is the one that must be showing, so its object stands for the card through pause and
    // resume.
    const auto cardShown = [&] { return pages->pages[0]->activeSelf(); };
    EXPECT_TRUE(cardShown());
    key("escape");
    EXPECT_TRUE(hud().PausePanel->activeSelf());
    EXPECT_FALSE(cardShown());
    key("escape");
    EXPECT_TRUE(cardShown()) << "the tutorial goes on where it was";
}

TEST_F(RaceHud, InvertPitchTurnsThePitchStickRound) {
    float pitchInput[2] = {0.0f, 0.0f};
    // The first pass expects the pitch to be uninverted without storing anything, so it relies on
    // the setting being off at the start.
    for (int invert = 0; invert < 2; ++invert) {
        if (invert) {
            // A fresh run with the setting stored before the plane is made.
            engine.settings().setInt("InvertPitch", 1);
            engine.scenes().loadScene("Test Course");
            step();
            step();
        }
        fly();
        run(0.5);
        // Looked up inside the loop because the second pass reloads the scene and flies a new
        // plane.
        auto* controls = plane()->getComponent<flight::AeroplaneUserControl4Axis>();
        EXPECT_EQ(controls->invertPitch, invert == 1);
        // W pushes the flight stick up (its keyboard fallback).
        input->pressKey("w");
        run(0.1);
        // Read while W is still held, since the stick follows the key. Only the sign is compared
        // afterwards, not the amount.
        pitchInput[invert] = plane()->getComponent<flight::AeroplaneController>()->PitchInput();
        input->releaseKey("w");
    }
    EXPECT_GT(pitchInput[0], 0.0f) << "stick up (forward): nose down, as the stick follows the flight model";
    EXPECT_LT(pitchInput[1], 0.0f) << "inverted";
}

TEST_F(RaceHud, NextPlaysTheFollowingLevelAsItsLevelButtonWouldAndHidesAfterTheLast) {
    meta::LevelPrefs::SetSelectedLevel(0, 0);
    fly();
    gm().CallGameEnd(true);
    // Longer than the finish moment and the wait for the result panel, so Next has had time to
    // appear.
    run(5.5);
    eng::SceneObject& next = find(game::kNextLevelButtonName);
    ASSERT_TRUE(next.activeInHierarchy());
    const auto& records = library()->levelSelection();
    // Next needs a second record to go to, and the last level must differ from the first for the
    // check at the end.
    ASSERT_GE(records.size(), 2u);
    next.getComponent<eng::ui::Button>()->onClick.invoke();
    EXPECT_EQ(play::GameManager::Level, records[1].level);
    EXPECT_EQ(meta::LevelPrefs::GetSelectedLevel(0), 1);
    // The old manager still has its level, so this condition holds only once a new one exists
    // whose run has not started. The null check covers the time between the two.
    ASSERT_TRUE(runUntil(10.0, [&] { return play::GameManager::instance.get() && !play::GameManager::instance->CurrentGameLevel; }));
    run(0.5);

    // The last level's win has no Next.
    meta::LevelPrefs::SetSelectedLevel(static_cast<int>(records.size()) - 1, 0);
    fly();
    gm().CallGameEnd(true);
    run(5.5);
    EXPECT_FALSE(find(game::kNextLevelButtonName).activeInHierarchy());
}

}  // namespace
}  // namespace content::test
