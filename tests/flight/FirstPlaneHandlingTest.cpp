// The first garage planes are forgiving for a first-time player, by the
// numbers, flown through the player's keys from trimmed level flight (full
// throttle, stick centred, speed settled) high above the ground:
//   - a half-second tap of a roll key turns the heading by under 30 degrees
//     once the plane has rolled back level (a quarter turn would lose a new
//     player the ring ahead);
//   - two seconds of the pitch key held back leave the nose below 55 degrees:
//     a steep climb that still shows the horizon and keeps flying speed,
//     short of the near-vertical hang of a plane on its tail;
//   - ten seconds hands-off: from level flight the height stays within 30
//     units of where the plane was let go (a path within about 1.3 degrees
//     of level over more than a kilometre flown; these planes climb gently
//     at full throttle, so a player who only opens the throttle still gets
//     off the ground); let go in a 30-degree bank or a 15-degree climb, the
//     plane is back level within five seconds (wings and nose within 5
//     degrees, the height changing by under 15 units over the last five).
// What makes them so is their data alone: flight model fields and the
// stick's range (the bank and pitch a full stick asks for).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "content/ContentLibrary.h"
#include "engine/data/DataFolder.h"
#include "tests/flight/GaragePlaneFlight.h"

namespace flight::test {
namespace {

// The free plane and the first one for sale.
constexpr int kForgivingPlanes = 2;

const content::ContentLibrary& library() {
    static const auto lib = content::ContentLibrary::load(eng::DataFolder::sourceFolder());
    return *lib;
}

struct FirstPlaneHandling : GaragePlaneFlight, ::testing::WithParamInterface<int> {
    const content::PlaneData& data() const { return library().garage().at(static_cast<std::size_t>(GetParam())); }
    void buildTrimmed() {
        build(data(), {0.0f, 1500.0f, 0.0f}, eng::Quat(1, 0, 0, 0), 60.0f);
        trim();
    }
};

TEST_P(FirstPlaneHandling, AHalfSecondRollTapTurnsTheHeadingByFarLessThanAQuarterTurn) {
    buildTrimmed();
    const float before = heading;
    float widestBank = 0.0f;
    input().pressKey("d");
    fly(0.5, [&] { widestBank = std::max(widestBank, bank()); });
    input().releaseKey("d");
    fly(5.5, [&] { widestBank = std::max(widestBank, bank()); });
    const float turned = heading - before;
    std::printf("%s: tap turned %.1f deg, widest bank %.1f deg, bank after %.1f deg\n", data().look.name.c_str(), turned,
                widestBank, bank());
    EXPECT_GT(turned, 1.0f) << "the tap should turn the plane to the right at all";
    EXPECT_LT(turned, 30.0f);
    EXPECT_LT(std::fabs(bank()), 5.0f) << "rolled back level once the key was let go";
}

TEST_P(FirstPlaneHandling, TwoSecondsOfFullPitchDoNotStandThePlaneOnItsTail) {
    buildTrimmed();
    float highestNose = 0.0f;
    input().pressKey("s");  // stick back: climb
    fly(2.0, [&] { highestNose = std::max(highestNose, pitchUp()); });
    std::printf("%s: nose %.1f deg after 2 s of full pitch\n", data().look.name.c_str(), highestNose);
    EXPECT_GT(highestNose, 15.0f) << "the key should climb the plane noticeably";
    EXPECT_LT(highestNose, 55.0f);
}

TEST_P(FirstPlaneHandling, HandsOffForTenSecondsHoldsRoughlyLevelFlight) {
    const struct {
        const char* name;
        eng::Vec3 upset;  // euler degrees set at the moment of letting go
    } cases[] = {{"level", {0, 0, 0}}, {"let go in a 30-degree bank", {0, 0, -30}}, {"let go in a 15-degree climb", {-15, 0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        buildTrimmed();
        const float speed = eng::magnitude(body->velocity());
        const eng::Quat upset = eng::fromEuler(eng::toEuler(body->rotation()) + c.upset);
        body->setRotation(upset);
        body->setVelocity(eng::rotate(upset, {0.0f, 0.0f, speed}));
        const float start = height();
        float drift = 0.0f;
        fly(5.0, [&] { drift = std::max(drift, std::fabs(height() - start)); });
        const float settled = height();
        float lateDrift = 0.0f, lateBank = 0.0f, lateNose = 0.0f;
        fly(5.0, [&] {
            drift = std::max(drift, std::fabs(height() - start));
            lateDrift = std::max(lateDrift, std::fabs(height() - settled));
            lateBank = std::max(lateBank, std::fabs(bank()));
            lateNose = std::max(lateNose, std::fabs(pitchUp()));
        });
        std::printf("%s, %s: drift %.1f (last 5 s %.1f), bank up to %.1f, nose up to %.1f deg in the last 5 s at %.0f units/s\n",
                    data().look.name.c_str(), c.name, drift, lateDrift, lateBank, lateNose, model->ForwardSpeed());
        if (eng::magnitude(c.upset) == 0.0f) {
            EXPECT_LT(drift, 30.0f);
        }
        EXPECT_LT(lateDrift, 15.0f);
        EXPECT_LT(lateBank, 5.0f);
        EXPECT_LT(lateNose, 5.0f);
        clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Garage, FirstPlaneHandling, ::testing::Range(0, kForgivingPlanes),
                         [](const ::testing::TestParamInfo<int>& info) { return library().garage().at(info.param).look.name; });

}  // namespace
}  // namespace flight::test
