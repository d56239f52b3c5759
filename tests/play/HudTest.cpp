// The in-game HUD as a passive view: what each operation shows and hides,
// the pause pair, the enter-plane button's listeners and the check point
// banner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/play/PlayTestSupport.h"

namespace play::test {
namespace {

// Calls HUD operations directly and reads back which objects are shown, with no level controller
// driving them. The constructor builds the HUD and steps one frame before the test body runs.
// Within a test the calls share that one HUD, so whatever one call leaves shown is the starting
// point of the next, and the order of calls and case rows is part of what is checked.
class HudTest : public PlayFixture {
protected:
    HudTest() {
        buildHud();
        step();
    }
    // The flags keep the order of hud->Stars, so comparing the vectors checks which stars are lit
    // and not just how many.
    std::vector<bool> starsShown() const {
        std::vector<bool> out;
        for (const auto& s : hud->Stars) out.push_back(shown(s));
        return out;
    }
};

struct Clicks : eng::Component {
    int count = 0;
    void Count() { ++count; }
};

TEST_F(HudTest, CreationPublishesTheHudAndHidesTheBoundaryWarning) {
    EXPECT_EQ(HUDHandle::instance.get(), hud);
    EXPECT_FALSE(shown(hud->BoundaryWarning));
    EXPECT_EQ(hud->Stars.size(), 3u);
}

TEST_F(HudTest, ActivateStarsShowsExactlyTheFirstCountEveryCall) {
    struct Case {
        std::vector<int> calls;
        std::vector<bool> expected;
    };
    // The cases run on one HUD without a reset. {2} therefore starts with the three stars lit by
    // {3}, and passes only if the call also hides the third one.
    const Case cases[] = {
        {{0}, {false, false, false}},
        {{3}, {true, true, true}},
        {{2}, {true, true, false}},
        {{3, 1}, {true, false, false}},  // a lower count after a higher one
        {{3, 0}, {false, false, false}},
    };
    for (const Case& c : cases) {
        for (int amount : c.calls) hud->ActivateStars(amount);
        std::string calls;
        for (int amount : c.calls) calls += std::to_string(amount) + " ";
        EXPECT_EQ(starsShown(), c.expected) << "calls: " << calls;
    }
}

TEST_F(HudTest, PlaneCanGetInFollowsItsArgumentEvenWhenNeverShown) {
    hud->PlaneCanGetIn(false);
    EXPECT_FALSE(shown(hud->EnterPlaneButton));
    hud->PlaneCanGetIn(true);
    EXPECT_TRUE(shown(hud->EnterPlaneButton));
    hud->PlaneCanGetIn(false);
    EXPECT_FALSE(shown(hud->EnterPlaneButton));
}

TEST_F(HudTest, PauseStopsScaledTimeAndResumeSetsExactlyOne) {
    // A scale other than 0 and 1 is needed here: starting from 1, a resume that restored the old
    // scale would look the same as one that sets 1.
    engine.time().setTimeScale(0.25f);
    hud->Pause();
    EXPECT_EQ(engine.time().timeScale(), 0.0f);
    EXPECT_TRUE(shown(hud->PausePanel));
    const double before = engine.time().time();
    steps(20);
    EXPECT_EQ(engine.time().time(), before) << "no scaled time passes while paused";

    hud->Resume();
    EXPECT_EQ(engine.time().timeScale(), 1.0f) << "not the 0.25 from before the pause";
    EXPECT_FALSE(shown(hud->PausePanel));
    step();
    // The clock stood still since `before`, so one frame at scale 1 adds exactly kFrame; at 0.25
    // it would add a quarter of that.
    EXPECT_NEAR(engine.time().time() - before, kFrame, 1e-6);
}

TEST_F(HudTest, ControlGroupsFollowTheRun) {
    struct Case {
        const char* operation;
        std::function<void(HUDHandle&)> call;
        bool character;
        bool flight;
    };
    // The row order matters. DisableGameUI follows EnablePlaneUI so that there are flight controls
    // to hide, and the last row has to switch the on-foot group off as well as the flight group
    // on.
    const Case sequence[] = {
        {"EnableCharacterUI", [](HUDHandle& h) { h.EnableCharacterUI(); }, true, false},
        {"DisableCharacterUI", [](HUDHandle& h) { h.DisableCharacterUI(); }, false, false},
        {"EnablePlaneUI", [](HUDHandle& h) { h.EnablePlaneUI(); }, false, true},
        {"DisableGameUI", [](HUDHandle& h) { h.DisableGameUI(); }, false, false},
        {"EnablePlaneUI", [](HUDHandle& h) { h.EnablePlaneUI(); }, false, true},
        {"EnableCharacterUI", [](HUDHandle& h) { h.EnableCharacterUI(); }, true, false},
        {"EnablePlaneUI", [](HUDHandle& h) { h.EnablePlaneUI(); }, false, true},  // over the on-foot controls
    };
    for (const Case& c : sequence) {
        c.call(*hud);
        for (const auto& o : hud->CharacterUI) EXPECT_EQ(shown(o), c.character) << c.operation << ": " << o->name();
        for (const auto& o : hud->PlaneUI) EXPECT_EQ(shown(o), c.flight) << c.operation << ": " << o->name();
    }
}

TEST_F(HudTest, EachResultOperationOpensItsOwnPanel) {
    // Shown by hand so that the two win operations can be told apart: the first leaves the button
    // alone, the second hides it.
    hud->planeTryButton->setActive(true);
    // The names cross over: OpenWonPanel shows VictoryPanel, and OpenVictoryPanel shows WonPanel.
    hud->OpenWonPanel();
    EXPECT_TRUE(shown(hud->VictoryPanel));
    EXPECT_FALSE(shown(hud->WonPanel));
    EXPECT_TRUE(shown(hud->planeTryButton));

    hud->OpenVictoryPanel();
    EXPECT_TRUE(shown(hud->WonPanel));
    EXPECT_FALSE(shown(hud->planeTryButton)) << "the second win panel hides its try-plane button";

    EXPECT_FALSE(shown(hud->FailedPanel));
    hud->OpenLossPanel();
    EXPECT_TRUE(shown(hud->FailedPanel));
}

TEST_F(HudTest, EnterCheckPointPlaysTheBannerFromItsStart) {
    eng::Animator& banner = *hud->CheckPoint;
    EXPECT_TRUE(banner.isInState("Hidden"));
    hud->EnterCheckPoint();
    EXPECT_TRUE(banner.isInState("Check Point"));
    // Moves the banner off 0, so that the 0 read after the second call can come only from a
    // restart.
    steps(10);
    EXPECT_GT(banner.normalizedTime(), 0.0f);
    hud->EnterCheckPoint();
    EXPECT_EQ(banner.normalizedTime(), 0.0f) << "a second check point restarts the banner";
}

TEST_F(HudTest, TheEnterPlaneButtonRunsAddedActionsUntilAnEqualOneIsRemoved) {
    Clicks& clicks = scene->createObject("Listener").addComponent<Clicks>();
    hud->SetButtonAction(eng::Action(&clicks, &Clicks::Count));
    hud->PlaneCanGetIn(true);
    pressEnterPlane();
    EXPECT_EQ(clicks.count, 1);

    hud->RemoveButtonAction(eng::Action(&clicks, &Clicks::Count));  // a new action, equal in target and operation
    pressEnterPlane();
    EXPECT_EQ(clicks.count, 1);
}

}  // namespace
}  // namespace play::test
