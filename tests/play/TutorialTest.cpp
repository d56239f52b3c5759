// The first-run tutorial: its pages advanced by the player's own actions
// (drags, the joystick, reaching the plane, the enter-plane button, boarding,
// the next button), and the key that ends it for good.
#include <gtest/gtest.h>

#include "tests/play/PlayTestSupport.h"

namespace play::test {
namespace {

class TutorialTest : public PlayFixture {
protected:
    // Leaves the "Tutorial" key out of the settings, which the tests below rely on when they check
    // that it is still absent.
    void startFirstRun() { startRun({}, /*tutorialDone=*/false); }
    // Walks the pilot toward the plane until its trigger volume shows the button.
    void walkToThePlane() {
        setStick({0.0f, 1.0f});
        // The cap of 300 frames makes a button that never appears fail the assertion below instead
        // of hanging the test. That assertion returns from this helper only; the calling test
        // carries on.
        for (int frames = 0; !shown(hud->EnterPlaneButton) && frames < 300; ++frames) step();
        setStick({0.0f, 0.0f});
        ASSERT_TRUE(shown(hud->EnterPlaneButton));
    }
};

TEST_F(TutorialTest, TheFiftiethDragShowsTheJoystickAndMovesToPageOne) {
    startFirstRun();
    // One short of the threshold: the count stands at 49 and the page at 0. The single drag that
    // follows makes 50, which turns the page, shows the joystick and puts the count back to 0.
    drag(49);
    EXPECT_EQ(gm->TutoriaInputCheck, 49);
    EXPECT_EQ(tutorialPage(), 0);
    EXPECT_FALSE(shown(hud->StickObject));

    drag(1);
    EXPECT_EQ(tutorialPage(), 1);
    EXPECT_TRUE(shown(hud->StickObject));
    EXPECT_EQ(gm->TutoriaInputCheck, 0);

    // Sixty is more than a whole threshold, so a step that still listened would show up in the
    // count or the page.
    drag(60);
    EXPECT_EQ(gm->TutoriaInputCheck, 0) << "no longer listening to drags";
    EXPECT_EQ(tutorialPage(), 1);
}

TEST_F(TutorialTest, OnlyAPushLongerThanHalfMovesToPageTwo) {
    startFirstRun();
    drag(50);
    ASSERT_EQ(tutorialPage(), 1);
    EXPECT_EQ(pilot().tutorialMoveAction.listenerCount(), 1u);

    setStick({0.5f, 0.0f});
    steps(5);
    EXPECT_EQ(tutorialPage(), 1) << "exactly 0.5 is not enough";
    // A backward push along the other axis, just over the limit: 0.51 passes where 0.5 held for
    // five frames did not, and the negative sign shows that the length counts, not the direction.
    setStick({0.0f, -0.51f});
    step();
    EXPECT_EQ(tutorialPage(), 2);
    // The step takes its own listener off once it has fired, so the count drops from 1 to 0.
    EXPECT_EQ(pilot().tutorialMoveAction.listenerCount(), 0u);
    // Letting go and pushing again makes a second, separate push, which a step still listening
    // would answer.
    setStick({0.0f, 0.0f});
    step();
    setStick({0.0f, 1.0f});
    steps(5);
    EXPECT_EQ(tutorialPage(), 2) << "the joystick step runs once";
}

TEST_F(TutorialTest, ARunPlayedInOrderGoesThroughPagesZeroToSevenAndStoresTheKey) {
    startFirstRun();
    EXPECT_FALSE(shown(course().DollyTrack));
    EXPECT_EQ(tutorialPage(), 0);
    drag(50);
    EXPECT_EQ(tutorialPage(), 1);
    // This push turns the page to 2 and already sets the pilot walking; walkToThePlane then holds
    // the same stick until the button shows.
    setStick({0.0f, 1.0f});
    step();
    EXPECT_EQ(tutorialPage(), 2);
    walkToThePlane();
    EXPECT_EQ(tutorialPage(), 3);

    pressEnterPlane();
    EXPECT_EQ(tutorialPage(), 4) << "boarding set 5 within the click, the button's tutorial listener then 4";
    // 0.44 s and then 0.1 s more bracket the moment the plane becomes active: page 4 still holds
    // at 0.44 s, and page 5 has come by 0.54 s.
    runFor(0.44);
    EXPECT_EQ(tutorialPage(), 4);
    runFor(0.1);
    EXPECT_EQ(tutorialPage(), 5) << "the plane became active";

    pressTutorialNext();
    EXPECT_EQ(tutorialPage(), 6);
    EXPECT_TRUE(shown(hud->TutorialObject));
    EXPECT_FALSE(engine.settings().hasKey("Tutorial")) << "leaving now would start it again next time";
    pressTutorialNext();
    EXPECT_EQ(tutorialPage(), 7);
    EXPECT_FALSE(shown(hud->TutorialObject));
    ASSERT_TRUE(engine.settings().hasKey("Tutorial"));
    EXPECT_EQ(engine.settings().getInt("Tutorial", 0), 1);
}

TEST_F(TutorialTest, TheNextButtonMovesOnFromAnyPage) {
    startFirstRun();
    // Six presses lead to pages 1 to 6 with no drag, push or boarding in between. The seventh,
    // after the loop, hides the tutorial and stores the key.
    for (int page = 1; page <= 6; ++page) {
        pressTutorialNext();
        EXPECT_EQ(tutorialPage(), page);
    }
    EXPECT_FALSE(engine.settings().hasKey("Tutorial"));
    pressTutorialNext();
    EXPECT_FALSE(shown(hud->TutorialObject));
    EXPECT_TRUE(engine.settings().hasKey("Tutorial"));
}

TEST_F(TutorialTest, WithTheKeyStoredNoStepChangesAnything) {
    startRun();
    drag(60);
    EXPECT_EQ(gm->TutoriaInputCheck, 0) << "drags are not even counted";
    // The steps are called directly, without the play that normally leads to them, so page 0 at
    // the end shows that each leaves the page alone once the key is stored.
    gm->TutorialThridCheck();
    gm->TutorialFourthCheck();
    gm->TutorialFifthCheck();
    hud->TutorialNextButton();
    boardNow();
    runFor(1.0);
    EXPECT_EQ(tutorialPage(), 0);
    EXPECT_FALSE(shown(hud->TutorialObject));
    EXPECT_TRUE(shown(hud->StickObject));
}

}  // namespace
}  // namespace play::test
