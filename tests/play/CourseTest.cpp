// Along the course: check points counted once, the finish with and without
// a landing sequence, the course cart's slowed start, the end of a camera
// sequence, and the race-position estimate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "play/TimeLineEndCheck.h"
#include "tests/play/PlayTestSupport.h"

namespace play::test {
namespace {

using CourseTest = PlayFixture;

// A hit must give four effects at once: StarPick goes up, the point is switched off, and the
// banner and the sound start. The sound is first checked to be silent, so its playing afterwards
// can only come from the check point.
TEST_F(CourseTest, EachCheckPointCountsOnceWithBannerAndSound) {
    startRun();
    eng::AudioSource& sound = *gm->EffectSound;
    EXPECT_FALSE(sound.isPlaying());

    flyPlaneTo(checkPoint(0).placement().position());
    EXPECT_EQ(GameManager::StarPick, 1);
    EXPECT_FALSE(shown(checkPoint(0)));
    EXPECT_TRUE(hud->CheckPoint->isInState("Check Point"));
    EXPECT_TRUE(sound.isPlaying());

    // Moves away first, so that the next line is a fresh arrival at the same spot. The count
    // staying at 1 then shows that a passed point no longer reacts.
    flyPlaneTo({0.0f, 20.0f, 0.0f});
    flyPlaneTo(checkPoint(0).placement().position());
    EXPECT_EQ(GameManager::StarPick, 1) << "a check point that was passed is switched off";

    flyPlaneTo(checkPoint(1).placement().position());
    EXPECT_EQ(GameManager::StarPick, 2);
    EXPECT_TRUE(gm->GameStatus) << "check points do not end the run";
}

TEST_F(CourseTest, AFinishWithoutLandingPutsTheVictoryPlaneExactlyWhereThePlaneWas) {
    startRun();
    // The attitude turns about all three axes, so a victory plane that took over just part of the
    // rotation would fail the comparison below.
    const eng::Quat banked = eng::fromEuler({-20.0f, 10.0f, 35.0f});
    // The offset from the finish's centre separates the two possible poses: a victory plane put at
    // the finish itself would be 1.5 units off sideways and half a unit off in height.
    flyPlaneTo(finish().placement().position() + eng::Vec3(1.5f, -0.5f, 0.0f), banked);

    EXPECT_FALSE(gm->GameStatus) << "CallGameEnd(true)";
    EXPECT_TRUE(gm->GameWon());
    EXPECT_FALSE(shown(plane()));
    EXPECT_TRUE(shown(finish())) << "the finish stays";

    eng::SceneObject* won = scene->find("VictoryPlane");
    ASSERT_NE(won, nullptr);
    EXPECT_EQ(won->parent(), nullptr);
    // The flown plane is switched off by now but still exists, so its placement remains the
    // reference. Positions are compared exactly, which demands a copied pose and not a recomputed
    // one.
    EXPECT_EQ(won->placement().position(), plane().placement().position());
    EXPECT_TRUE(eng::quatEquals(won->placement().rotation(), plane().placement().rotation()));
    EXPECT_TRUE(won->getComponentInChildren<eng::Animator>()->enabled());
}

// With a landing sequence the victory plane becomes a child of the cart at the local origin. The
// 40 degree roll at the finish must not carry over, hence the check for an identity local
// rotation.
TEST_F(CourseTest, AFinishWithLandingPutsTheVictoryPlaneOnTheLandingCart) {
    LevelOptions o;
    o.landing = true;
    startRun(o);
    flyPlaneTo(finish().placement().position(), eng::fromEuler({0.0f, 0.0f, 40.0f}));

    EXPECT_TRUE(shown(course().LandingTimelineObject));
    EXPECT_FALSE(shown(plane()));
    eng::SceneObject& cart = *course().CartTransform;
    ASSERT_EQ(cart.childCount(), 1u);
    eng::SceneObject& won = cart.child(0);
    EXPECT_EQ(won.name(), "VictoryPlane");
    EXPECT_EQ(won.placement().localPosition(), eng::Vec3(0.0f));
    EXPECT_TRUE(eng::quatEquals(won.placement().localRotation(), eng::Quat(1, 0, 0, 0)));
    EXPECT_TRUE(near(won.placement().position(), kLandingCartPosition));
    eng::Animator* propeller = won.getComponentInChildren<eng::Animator>(true);
    ASSERT_NE(propeller, nullptr);
    EXPECT_FALSE(propeller->enabled()) << "the cart carries the plane now";
}

TEST_F(CourseTest, TheCartRunsSlowFor2Point2SecondsOfScaledTimeThenAtItsEditorSpeed) {
    startRun();
    eng::DollyCart& cart = *course().CineDolly;
    // Number keeps the speed set up for the cart while the cart itself runs at the slow one; it is
    // the value the cart returns to later.
    EXPECT_EQ(course().Number, options.cartSpeed);
    EXPECT_EQ(cart.speed, 0.025f);

    runFor(1.0);
    hud->Pause();
    runFor(5.0);  // paused: no scaled time
    hud->Resume();
    EXPECT_EQ(cart.speed, 0.025f);
    // The position is a fraction of the track's length, not a distance: 0.025 units in one second
    // on 100 units is 0.00025.
    EXPECT_NEAR(cart.position, 0.025f * 1.0f / 100.0f, 1e-5f) << "the 100-unit track at 0.025 per second";

    runFor(1.14);  // 2.14 s of scaled time
    EXPECT_EQ(cart.speed, 0.025f);
    runFor(0.1);
    EXPECT_EQ(cart.speed, options.cartSpeed);
    // Measured from here, because the position already contains the distance covered during the
    // slow start.
    const float at = cart.position;
    runFor(1.0);
    EXPECT_NEAR(cart.position - at, options.cartSpeed / 100.0f, 1e-4f);
}

// Runs the same sequence with a cart that arrives and with one that never moves, so the end of the
// sequence is tied to the cart and not to elapsed time.
class SequenceEnd : public PlayFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        buildHud();
        canvas = hud->getComponent<eng::ui::Canvas>();
        auto tmpl = eng::makeTemplate("Flyby", [this](eng::SceneObject& root) {
            auto& track = root.addComponent<eng::DollyTrack>();
            // The track is 10 units long, so a cart at 10 units per second reaches position 1
            // after one second.
            track.setWaypoints({{0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}});
            auto& c = root.createChild("Cart").addComponent<eng::DollyCart>();
            c.track = &track;
            c.speed = GetParam() ? 10.0f : 0.0f;  // arrives after 1 s, or never
            root.addComponent<TimeLineEndCheck>().cart = &c;
        });
        sequence = &scene->instantiate(*tmpl);
        // The tests read the cart through the instantiated sequence's own component, which is the
        // same cart that the end check watches.
        cart = sequence->getComponent<TimeLineEndCheck>()->cart.get();
    }
    eng::ui::Canvas* canvas = nullptr;
    eng::SceneObject* sequence = nullptr;
    eng::DollyCart* cart = nullptr;
};

// Once the cart has arrived, 0.44 s is too early and 0.54 s is late enough, which brackets the
// half second. With the standing cart the HUD stays hidden and the sequence stays active through
// the same waits.
TEST_P(SequenceEnd, KeepsTheHudHiddenUntilHalfASecondAfterTheCartArrives) {
    const bool arrives = GetParam();
    step();
    EXPECT_FALSE(canvas->enabled());
    int frames = 0;
    // The frame limit ends the loop for the cart with speed 0, whose position never reaches 1.
    while (cart->position < 1.0f && frames < 200) {
        step();
        ++frames;
    }
    EXPECT_EQ(cart->position >= 1.0f, arrives);
    EXPECT_FALSE(canvas->enabled());
    runFor(0.44);
    EXPECT_FALSE(canvas->enabled());
    EXPECT_TRUE(shown(*sequence));
    runFor(0.1);
    EXPECT_EQ(canvas->enabled(), arrives);
    EXPECT_EQ(shown(*sequence), !arrives);
}

INSTANTIATE_TEST_SUITE_P(Course, SequenceEnd, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "CartArrives" : "CartNeverArrives"; });

struct PositionCase {
    const char* name;
    int position;
    std::vector<float> distances;  // AIs in reverse spawn order, then the player
    int expected;
};

class RacePosition : public PlayFixture, public ::testing::WithParamInterface<PositionCase> {};

// Sets the position and distances by hand and calls the calculation once, so neither the timer nor
// any planes in the scene play a part.
TEST_P(RacePosition, MovesOneStepPerMeasurement) {
    const PositionCase& c = GetParam();
    PlanePositionCheacker& estimate = scene->createObject("Estimate").addComponent<PlanePositionCheacker>();
    estimate.PlayerPosition = c.position;
    estimate.PlayersDistance = c.distances;
    estimate.Calculateposition();
    EXPECT_EQ(estimate.PlayerPosition, c.expected);
}

// At position 2 the player is judged against the first distance and at 3 against the second. With
// 10, 100 and the player's 50, position 2 becomes 3 because 50 is more than 10, while position 3
// becomes 2 because 50 is less than 100. With two AI planes, 3 is the last place and does not
// grow; without any, the position stays as it is.
INSTANTIATE_TEST_SUITE_P(Course, RacePosition,
                         ::testing::Values(PositionCase{"CloserThanTheFirstAiFrom0", 0, {100.0f, 50.0f}, 1},
                                           PositionCase{"FartherThanEveryAiAt3", 3, {10.0f, 20.0f, 50.0f}, 3},
                                           PositionCase{"CloserThanTheFirstAiFrom2", 2, {100.0f, 50.0f}, 1},
                                           PositionCase{"FartherThanTheFirstAiFrom2", 2, {10.0f, 100.0f, 50.0f}, 3},
                                           PositionCase{"CloserThanTheSecondAiAt3", 3, {10.0f, 100.0f, 50.0f}, 2},
                                           PositionCase{"EqualDistanceCountsAsFarther", 0, {50.0f, 50.0f}, 1},
                                           PositionCase{"NoAiPlanes", 2, {50.0f}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The waits add up to moments just before and just after the measurements at 21 s and 23 s, so
// both the start and the interval are pinned down.
TEST_F(CourseTest, TheEstimateMeasuresFrom21SecondsEveryTwoSecondsUntilTheRunEnds) {
    LevelOptions o;
    o.aiPlanes = 2;
    startRun(o);
    // Captures from before the first measurement, since the player's distance is expected in the
    // log further down.
    eng::LogCapture log;
    runFor(1.1);
    EXPECT_TRUE(positions->GetAllObjs);
    EXPECT_EQ(positions->Player.get(), &plane());
    ASSERT_EQ(positions->AIs.size(), 2u);
    EXPECT_EQ(positions->AIs[0].get(), gm->AiPlanesList[0].get());
    ASSERT_EQ(positions->WayPoints.size(), 6u);
    EXPECT_EQ(positions->WayPoints[5].get(), &checkPoint(5));

    runFor(19.7);  // 20.8 s into the run
    EXPECT_TRUE(positions->PlayersDistance.empty());
    EXPECT_EQ(positions->PlayerPosition, 0);

    runFor(0.4);  // 21.2 s
    // Distances are taken to the last way point, check point 5, and not to the next one on the
    // course.
    const eng::Vec3 last = checkPoint(5).placement().position();
    ASSERT_EQ(positions->PlayersDistance.size(), 3u);
    // The AI distances are stored in reverse: entry 0 belongs to AiPlanesList[1], entry 1 to
    // AiPlanesList[0], and the player comes last.
    EXPECT_FLOAT_EQ(positions->PlayersDistance[0], glm::distance(gm->AiPlanesList[1]->placement().position(), last));
    EXPECT_FLOAT_EQ(positions->PlayersDistance[1], glm::distance(gm->AiPlanesList[0]->placement().position(), last));
    const float player = glm::distance(plane().placement().position(), last);
    EXPECT_FLOAT_EQ(positions->PlayersDistance[2], player);
    EXPECT_TRUE(log.contains(fmt::format("{}", player)));
    EXPECT_EQ(positions->PlayerPosition, 1) << "closer than the AI planes, from 0";

    runFor(1.6);  // 22.8 s
    EXPECT_EQ(positions->PlayerPosition, 1);
    runFor(0.4);  // 23.2 s
    EXPECT_EQ(positions->PlayerPosition, 0) << "closer again, from 1";

    gm->CallGameEnd(false);
    // Four seconds reach 27.2 s, past the times at which measurements at 25 s and 27 s would have
    // come.
    runFor(4.0);
    EXPECT_EQ(positions->PlayerPosition, 0) << "no measurement once the run has ended";
}

}  // namespace
}  // namespace play::test
