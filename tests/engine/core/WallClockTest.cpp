// Wall-clock readings in injected zones, and the fake "now".
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/WallClock.h"

namespace eng {
namespace {

using namespace std::chrono;

// Hours and minutes are added to midnight UTC of the given date, then cast to Ticks, the unit
// UtcTime counts in.
UtcTime utc(int y, unsigned m, unsigned d, int h, int min = 0) {
    return UtcTime{duration_cast<Ticks>(sys_days{year{y} / month{m} / day{d}}.time_since_epoch() + hours{h} +
                                        minutes{min})};
}

// POSIX zone rules, in which the sign is reversed: CET-1 is one hour ahead of UTC. Summer time
// runs from the last Sunday in March to the last Sunday in October, ending at 03:00.
constexpr const char* kBerlin = "CET-1CEST,M3.5.0,M10.5.0/3";  // spring forward 2026-03-29 02:00

TEST(WallClockTest, ReadsTheWallClockOfTheZone) {
    struct Case {
        const char* tz;
        UtcTime moment;
        int hour, offset;
        bool dst;
        unsigned day;
    };
    // The second case is 23:30 plus one hour, 00:30 on the 16th. The last is 03:00 minus five
    // hours, 22:00 on 31 December, so the day changes in either direction.
    const Case cases[] = {
        {"UTC0", utc(2026, 7, 1, 12), 12, 0, false, 1},
        {kBerlin, utc(2026, 1, 15, 23, 30), 0, 3600, false, 16},    // past local midnight
        {kBerlin, utc(2026, 7, 1, 12), 14, 7200, true, 1},
        {"EST5EDT,M3.2.0,M11.1.0", utc(2026, 1, 1, 3), 22, -5 * 3600, false, 31},  // the evening before
    };
    for (const Case& c : cases) {
        const LocalDateTime local = TimeZone::named(c.tz).toLocal(c.moment);
        EXPECT_EQ(local.hour(), c.hour) << c.tz;
        EXPECT_EQ(local.utcOffsetSeconds, c.offset) << c.tz;
        EXPECT_EQ(local.daylightSaving, c.dst) << c.tz;
        EXPECT_EQ(local.day(), c.day) << c.tz;
        EXPECT_EQ(local.moment, c.moment);
    }
}

TEST(WallClockTest, SpringForwardNightIsADayOfWallClockTimeButTwentyThreeHours) {
    const TimeZone berlin = TimeZone::named(kBerlin);
    const UtcTime evening = utc(2026, 3, 28, 11);  // 12:00 CET
    const UtcTime next = evening + hours{23};      // 13:00 CEST
    // 11:00 UTC is 12:00 at +1, and 10:00 UTC the next day is 12:00 at +2. The wall clock has
    // moved 24 hours while 23 have passed.
    const auto wall = berlin.toLocal(next).wall - berlin.toLocal(evening).wall;
    EXPECT_EQ(duration_cast<hours>(wall).count(), 24);
    EXPECT_EQ(berlin.toLocal(next).hour(), 12);
}

TEST(WallClockTest, NamedZoneLeavesTheProcessZoneAlone) {
    const char* was = std::getenv("TZ");
    // Copied, because the setenv below may invalidate the pointer from getenv. An empty optional
    // means TZ was not set, which is restored differently from an empty value.
    const std::optional<std::string> original = was ? std::optional<std::string>(was) : std::nullopt;
    ::setenv("TZ", "JST-9", 1);
    ::tzset();
    (void)TimeZone::named(kBerlin).toLocal(utc(2026, 7, 1, 0));
    EXPECT_STREQ(std::getenv("TZ"), "JST-9");
    // The system zone follows the changed TZ: midnight UTC is 09:00 at nine hours ahead.
    EXPECT_EQ(TimeZone::system().toLocal(utc(2026, 7, 1, 0)).hour(), 9);
    if (original)
        ::setenv("TZ", original->c_str(), 1);
    else
        ::unsetenv("TZ");
    ::tzset();
}

TEST(WallClockTest, EngineUsesTheInjectedClockElseTheSystemOne) {
    Engine engine;
    // Cut down to Ticks like the clock's own reading. At full precision this earlier moment could
    // compare as later than a rounded-down one.
    const auto before = time_point_cast<Ticks>(system_clock::now());
    const UtcTime systemNow = WallClock::of(engine).now();
    EXPECT_GE(systemNow, before);
    EXPECT_LT(systemNow - before, duration_cast<Ticks>(minutes{1}));

    auto fake = std::make_shared<FakeWallClock>(utc(2026, 3, 1, 8), TimeZone::named(kBerlin));
    // The test keeps its own pointer to the fake, so advance() and setZone() show in the engine's
    // next reading.
    engine.setService<WallClock>(fake);
    EXPECT_EQ(WallClock::of(engine).now(), utc(2026, 3, 1, 8));
    fake->advance(duration_cast<Ticks>(hours{1}));
    // 08:00 plus the advanced hour is 09:00 UTC, which is 10:00 in Berlin because summer time has
    // not begun on 1 March.
    EXPECT_EQ(WallClock::of(engine).localNow().hour(), 10);
    fake->setZone(TimeZone::utc());
    EXPECT_EQ(WallClock::of(engine).localNow().hour(), 9);
}

}  // namespace
}  // namespace eng
