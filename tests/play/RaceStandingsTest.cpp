// The race read-outs' own rules: the place among the planes, apart from a
// scene and as a run's standings work it out from the planes and rings where
// they stand, where the edge arrow goes for a target seen through a real
// camera, and the clock and text formats.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/math/Rotation.h"
#include "flight/AeroplaneAiControl.h"
#include "play/EdgeArrow.h"
#include "play/RaceHud.h"
#include "play/RaceStandings.h"
#include "tests/play/PlayTestSupport.h"

namespace play::test {
namespace {

using Progress = RaceStandings::Progress;

TEST(RaceStandings, PlaceCountsPlanesFurtherAlongWithFinishersFirstInTheirOrder) {
    struct Case {
        const char* what;
        std::vector<Progress> planes;  // {rings passed, course left, finish order}, the player first
        int place;
    };
    const Case cases[] = {
        {"alone", {{0, 100.0f, -1}}, 1},
        {"more rings passed beats less course left", {{2, 5.0f, -1}, {3, 900.0f, -1}}, 2},
        {"as many rings: less course left is ahead", {{2, 40.0f, -1}, {2, 60.0f, -1}, {2, 20.0f, -1}}, 2},
        {"an exact tie puts nobody ahead", {{2, 40.0f, -1}, {2, 40.0f, -1}}, 1},
        {"a finished plane is ahead of one at the finish line", {{6, 0.5f, -1}, {6, 50.0f, 0}}, 2},
        {"finishers in crossing order", {{6, 0.0f, 1}, {6, 0.0f, 0}, {6, 0.0f, 2}}, 2},
        {"the player finished first", {{6, 0.0f, 0}, {6, 0.0f, 1}, {4, 10.0f, -1}}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(RaceStandings::placeOf(c.planes, 0), c.place) << c.what;
    EXPECT_EQ(RaceStandings::placeOf({}, 0), 0) << "nobody to place";
}

// Standings read from a live run: three rings and the finish 40 m apart
// along z (the course left from each target is 120, 80, 40 and 0 m), the
// player's plane parked 43.9 m short of the first ring, two AI planes put
// where a case wants them.
class StandingsRun : public PlayFixture {
protected:
    StandingsRun() {
        LevelOptions o;
        o.checkPoints = 3;
        o.aiPlanes = 2;
        startRun(o);
        standings = &scene->createObject("Standings").addComponent<RaceStandings>();
        step();
    }
    eng::SceneObject& ai(std::size_t i) const { return *gm->AiPlanesList.at(i); }
    // Puts AI plane `i` at `at`, its check point count at `count` (it steers for that check point).
    void placeAi(std::size_t i, eng::Vec3 at, int count) {
        ai(i).placement().setPosition(at);
        ai(i).getComponent<flight::AeroplaneAiControl>()->CheckPointNumber = count;
    }
    RaceStandings* standings = nullptr;
};

TEST_F(StandingsRun, ThePlaceFollowsRingsAndTheCourseLeftAsTheyStandThisTick) {
    struct Case {
        const char* what;
        eng::Vec3 first;
        int firstCount;
        eng::Vec3 second;
        int secondCount;
        int place;
    };
    const eng::Vec3 farBehind{0.0f, 20.0f, -1000.0f};
    const Case cases[] = {
        {"both far behind", farBehind, 0, farBehind + eng::Vec3(0.0f, 0.0f, -30.0f), 0, 1},
        // 40 m beside the second ring: 40 + 80 m left against the player's 43.9 + 120.
        {"one steering for a later ring with less course left", {40.0f, 20.0f, 100.0f}, 1, farBehind, 0, 2},
        {"a later ring but far back", {0.0f, 20.0f, -300.0f}, 1, farBehind, 0, 1},
        {"more rings passed, however far back", farBehind, 3, {0.0f, 20.0f, -300.0f}, 1, 2},
        {"both ahead", {40.0f, 20.0f, 100.0f}, 1, farBehind, 3, 3},
    };
    for (const Case& c : cases) {
        placeAi(0, c.first, c.firstCount);
        placeAi(1, c.second, c.secondCount);
        step();
        EXPECT_EQ(standings->place(), c.place) << c.what;
        EXPECT_EQ(standings->planes(), 3) << c.what;
    }

    // 120 m beside the second ring: 200 m left, behind the player's 163.9
    // until the first ring moves behind the player: as near to it as before,
    // but 125 m from the second ring instead of 40.
    placeAi(0, {120.0f, 20.0f, 100.0f}, 1);
    placeAi(1, farBehind, 0);
    step();
    EXPECT_EQ(standings->place(), 1);
    checkPoint(0).placement().setPosition({0.0f, 2.0f, -24.0f});
    step();
    EXPECT_EQ(standings->place(), 2) << "the legs from the moved ring count at once";
    EXPECT_EQ(standings->nextTarget(), &checkPoint(0));

    checkPoint(0).setActive(false);
    step();
    EXPECT_EQ(standings->ringsPassed(), 1);
    EXPECT_EQ(standings->nextTarget(), &checkPoint(1));
}

TEST_F(StandingsRun, APlaneThatIsGoneLeavesTheRivalsAndThePlaces) {
    ASSERT_EQ(standings->rivals().size(), 2u);
    eng::SceneObject* second = &ai(1);
    placeAi(0, {40.0f, 20.0f, 100.0f}, 1);  // ahead of the player
    placeAi(1, {0.0f, 20.0f, -1000.0f}, 0);
    step();
    EXPECT_EQ(standings->place(), 2);
    ai(0).destroy();
    steps(2);  // gone at the end of the frame, so from the next tick
    ASSERT_EQ(standings->rivals().size(), 1u);
    EXPECT_EQ(standings->rivals()[0].get(), second) << "the plane still racing";
    EXPECT_EQ(standings->planes(), 2);
    EXPECT_EQ(standings->place(), 1);
}

class EdgeArrowTest : public PlayFixture {
protected:
    EdgeArrowTest() {
        eng::SceneObject& o = scene->createObject("Eye");
        camera = &o.addComponent<eng::Camera>();  // at the origin looking along +z
        step();
    }
    EdgeArrow::Placement placeFor(eng::Vec3 world) {
        const eng::ScreenSize screen{1280, 720, 1.0f};
        return EdgeArrow::place(camera->worldToScreenPoint(world, screen), {1280.0f, 720.0f}, 50.0f);
    }
    static float degrees(float radians) { return radians * 57.2957795f; }
    eng::Camera* camera = nullptr;
};

TEST_F(EdgeArrowTest, HiddenInViewAndPointingTheRightWayOffScreenAndBehind) {
    EXPECT_FALSE(placeFor({0.0f, 0.0f, 100.0f}).shown) << "straight ahead";
    EXPECT_FALSE(placeFor({20.0f, 10.0f, 100.0f}).shown) << "ahead, a little off centre";

    struct Case {
        const char* what;
        eng::Vec3 at;
        float angle;  // degrees, 0 = right, 90 = up
    };
    const Case cases[] = {
        {"ahead, far to the right", {300.0f, 0.0f, 100.0f}, 0.0f},
        {"ahead, far to the left", {-300.0f, 0.0f, 100.0f}, 180.0f},
        {"ahead, high above", {0.0f, 400.0f, 100.0f}, 90.0f},
        {"behind, to the right", {60.0f, 0.0f, -100.0f}, 0.0f},
        {"behind, to the left and below", {-60.0f, -60.0f, -100.0f}, -135.0f},
    };
    for (const Case& c : cases) {
        const EdgeArrow::Placement p = placeFor(c.at);
        ASSERT_TRUE(p.shown) << c.what;
        float diff = std::fmod(std::fabs(degrees(p.angle) - c.angle), 360.0f);
        if (diff > 180.0f) diff = 360.0f - diff;
        EXPECT_LT(diff, 20.0f) << c.what << ": " << degrees(p.angle);
        // On the inset edge, inside the screen.
        EXPECT_GE(p.at.x, 49.0f) << c.what;
        EXPECT_LE(p.at.x, 1231.0f) << c.what;
        EXPECT_GE(p.at.y, 49.0f) << c.what;
        EXPECT_LE(p.at.y, 671.0f) << c.what;
        EXPECT_TRUE(std::fabs(p.at.x - 50.0f) < 1.0f || std::fabs(p.at.x - 1230.0f) < 1.0f || std::fabs(p.at.y - 50.0f) < 1.0f ||
                    std::fabs(p.at.y - 670.0f) < 1.0f)
            << c.what << ": on the edge";
    }
    const EdgeArrow::Placement behind = placeFor({0.0f, 0.0f, -100.0f});
    ASSERT_TRUE(behind.shown);
    EXPECT_NEAR(degrees(behind.angle), -90.0f, 1.0f) << "dead behind: down, toward turning round";

    // A deeper inset at the top keeps the arrow under the instruments.
    const EdgeArrow::Placement high = EdgeArrow::place({640.0f, 5000.0f, 10.0f}, {1280.0f, 720.0f}, 50.0f, 200.0f);
    ASSERT_TRUE(high.shown);
    EXPECT_NEAR(high.at.y, 520.0f, 0.5f);
    EXPECT_NEAR(high.at.x, 640.0f, 0.5f);
}

TEST(RaceHudFormats, ClockAndFills) {
    const std::pair<double, const char*> clocks[] = {{0.0, "0:00.0"}, {-3.0, "0:00.0"}, {9.96, "0:09.9"},
                                                     {72.34, "1:12.3"}, {600.0, "10:00.0"}, {59.99, "0:59.9"}};
    for (const auto& [seconds, shown] : clocks) EXPECT_EQ(RaceHud::clock(seconds), shown) << seconds;
    EXPECT_EQ(RaceHud::fill("RING {0}/{1}", "3", "6"), "RING 3/6");
    EXPECT_EQ(RaceHud::fill("{1} then {0}", "a", "b"), "b then a");
    EXPECT_EQ(RaceHud::fill("{2} {0", "x"), "{2} {0") << "anything else is kept as written";
}

}  // namespace
}  // namespace play::test
