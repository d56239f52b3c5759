// The garage's bars against the planes as they fly. Each garage plane's data
// is flown through the player's controls high above the ground:
//   top speed     full throttle, stick centred, for a minute from 30 units/s
//   acceleration  the time from that start to 80 % of the top speed
//   handling      the mean turn rate over the last three of four seconds
//                 with the roll key held, from full-speed level flight
//   nitro         the top speed with the boost held, which must stay below
//                 the plane's zero-lift speed (else it sinks at full boost)
//                 and low enough for its angular drag (Move sets the angular
//                 drag to it x forward speed; at 1 / 0.02 s every rotation
//                 stops), and the plane must still turn under boost
// and every pair of planes whose numbers differ by more than 3 % must have
// its bars in the same order (a faster plane a longer top-speed bar, a
// quicker one a longer acceleration bar). The measured table is printed.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "engine/data/DataFolder.h"
#include "tests/flight/GaragePlaneFlight.h"

namespace content::test {
namespace {

struct Measured {
    std::string name;
    float topSpeed = 0.0f;
    float timeTo80 = 0.0f;
    float turnRate = 0.0f;  // degrees per second
    float boostedTopSpeed = 0.0f;
    float boostedTurnRate = 0.0f;
};

struct PlaneLineup : flight::test::GaragePlaneFlight {
    Measured measure(const PlaneData& data) {
        Measured m{data.look.name};
        build(data, {0.0f, 3000.0f, 0.0f}, eng::Quat(1, 0, 0, 0), 30.0f);
        std::vector<float> speeds;
        throttle(1.0f);
        fly(60.0, [&] { speeds.push_back(model->ForwardSpeed()); });
        for (float s : speeds) m.topSpeed = std::max(m.topSpeed, s);
        for (std::size_t i = 0; i < speeds.size(); ++i)
            if (speeds[i] >= 0.8f * m.topSpeed) {
                m.timeTo80 = static_cast<float>(static_cast<double>(i + 1) * kFrame);
                break;
            }
        input().pressKey("d");
        fly(1.0);
        const float from = heading;
        fly(3.0);
        input().releaseKey("d");
        m.turnRate = (heading - from) / 3.0f;
        model->setBost(true);
        fly(40.0, [&] { m.boostedTopSpeed = std::max(m.boostedTopSpeed, model->ForwardSpeed()); });
        input().pressKey("d");
        fly(1.0);
        const float boostedFrom = heading;
        fly(3.0);
        input().releaseKey("d");
        m.boostedTurnRate = (heading - boostedFrom) / 3.0f;
        clear();
        return m;
    }
};

// -1, 0 or 1, with differences within 3 % of the larger value counting as equal.
int order(float a, float b) {
    if (std::fabs(a - b) <= 0.03f * std::max(std::fabs(a), std::fabs(b))) return 0;
    return a < b ? -1 : 1;
}

TEST_F(PlaneLineup, TheGarageBarsRankThePlanesAsTheyFly) {
    const auto library = ContentLibrary::load(eng::DataFolder::sourceFolder());
    const std::vector<PlaneData>& garage = library->garage();
    ASSERT_GE(garage.size(), 6u);
    std::vector<Measured> table;
    for (const PlaneData& p : garage) table.push_back(measure(p));
    std::printf("%-10s %10s %10s %10s %10s %10s   bars: top  accel  handling\n", "plane", "top speed", "to 80 %", "turn deg/s",
                "nitro top", "nitro turn");
    for (std::size_t i = 0; i < garage.size(); ++i)
        std::printf("%-10s %10.1f %10.2f %10.1f %10.1f %10.1f         %.2f  %.2f   %.2f\n", table[i].name.c_str(), table[i].topSpeed,
                    table[i].timeTo80, table[i].turnRate, table[i].boostedTopSpeed, table[i].boostedTurnRate, garage[i].barTopSpeed,
                    garage[i].barAcceleration, garage[i].barHandling);

    for (std::size_t i = 0; i < garage.size(); ++i) {
        EXPECT_GT(table[i].topSpeed, 90.0f) << table[i].name;
        EXPECT_GT(table[i].turnRate, 3.0f) << table[i].name << " hardly turns";
        const auto tuned = [&](const char* field, float fallback) {
            const auto it = garage[i].tuning.find(field);
            return it == garage[i].tuning.end() ? fallback : it->second;
        };
        EXPECT_LT(table[i].boostedTopSpeed, tuned("m_ZeroLiftSpeed", 300.0f)) << table[i].name;
        EXPECT_LT(garage[i].angularDrag * table[i].boostedTopSpeed * 0.02f, 0.9f) << table[i].name;
        EXPECT_GT(table[i].boostedTurnRate, 3.0f) << table[i].name << " hardly turns under boost";
        for (std::size_t j = i + 1; j < garage.size(); ++j) {
            SCOPED_TRACE(table[i].name + " and " + table[j].name);
            const PlaneData &a = garage[i], &b = garage[j];
            if (int o = order(table[i].topSpeed, table[j].topSpeed)) {
                EXPECT_EQ(order(a.barTopSpeed, b.barTopSpeed), o) << "top speed";
            }
            // A shorter time is a longer acceleration bar.
            if (int o = order(table[j].timeTo80, table[i].timeTo80)) {
                EXPECT_EQ(order(a.barAcceleration, b.barAcceleration), o) << "acceleration";
            }
            if (int o = order(table[i].turnRate, table[j].turnRate)) {
                EXPECT_EQ(order(a.barHandling, b.barHandling), o) << "handling";
            }
        }
    }
}

}  // namespace
}  // namespace content::test
