// Time scale, physics pacing, delayed calls, waiting routines, random ranges.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Random.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace eng::test {
namespace {

class Timed : public Component {
public:
    int physicsTicks = 0;
    int onceCalls = 0;
    int repeatCalls = 0;
    bool scaledDone = false;
    bool realDone = false;
    // Times of the first eight calls. Repeat() goes on counting past that but stops writing, so
    // the array cannot overflow.
    double repeatAt[8] = {};

    void onPhysicsTick() override { ++physicsTicks; }
    void Once() { ++onceCalls; }
    void Repeat() {
        if (repeatCalls < 8) repeatAt[repeatCalls] = time().time();
        ++repeatCalls;
    }
    Routine scaledWait() {
        co_await WaitSeconds{1.0f};
        scaledDone = true;
    }
    Routine realWait() {
        co_await WaitRealSeconds{1.0f};
        realDone = true;
    }
};

class TimeTest : public ::testing::Test, public EngineFixture {
protected:
    Timed& timed = scene->createObject("T").addComponent<Timed>();
};

TEST_F(TimeTest, TimeScaleZeroStopsPhysicsScaledWaitsAndDelayedCallsButNotRealWaits) {
    // Taken before the scale is changed. It is the extra kFrame in the real-time check below, on
    // top of the four seconds.
    step();  // first frame
    engine.time().setTimeScale(0.0f);
    timed.invoke(&Timed::Once, 0.5f);
    timed.startRoutine(timed.scaledWait());
    timed.startRoutine(timed.realWait());
    const int ticksBefore = timed.physicsTicks;

    steps(4 * 60);  // four seconds of real time
    EXPECT_EQ(timed.physicsTicks, ticksBefore);
    EXPECT_EQ(timed.onceCalls, 0);
    EXPECT_FALSE(timed.scaledDone);
    EXPECT_TRUE(timed.realDone);
    EXPECT_NEAR(engine.time().realtimeSinceStartup(), 4.0 + EngineFixture::kFrame, 1e-6);

    engine.time().setTimeScale(1.0f);
    // One scaled second at 60 frames: enough for the call due at 0.5 and the wait of 1.0, both of
    // which had made no progress while the scale was zero.
    steps(60);
    EXPECT_EQ(timed.onceCalls, 1);
    EXPECT_TRUE(timed.scaledDone);
    // One second holds 50 fixed steps of 0.02. The tolerance of one covers time left in the pacer
    // at either end.
    EXPECT_NEAR(timed.physicsTicks - ticksBefore, 50, 1);
}

TEST_F(TimeTest, DeltaTimeInsidePhysicsTickIsTheFixedStep) {
    struct Probe : Component {
        float seenPhysics = -1, seenFrame = -1;
        double physicsTime = -1;
        void onPhysicsTick() override {
            seenPhysics = time().deltaTime();
            physicsTime = time().time();
        }
        void onFrameTick() override { seenFrame = time().deltaTime(); }
    };
    auto& p = scene->createObject("P").addComponent<Probe>();
    engine.time().setTimeScale(0.5f);
    // The tick uses 0.02 of the 0.025 and leaves 0.005 over. Inside the tick time() reads 0.02,
    // the tick's own time, while the frame tick sees the full scaled 0.025.
    step(0.05);  // 0.025 scaled: one tick
    EXPECT_FLOAT_EQ(p.seenPhysics, 0.02f);
    EXPECT_FLOAT_EQ(p.seenFrame, 0.025f);
    EXPECT_NEAR(p.physicsTime, 0.02, 1e-9);
}

TEST_F(TimeTest, RepeatingCallFirstDelayThenPeriodAndEndsWithItsComponent) {
    timed.invokeRepeating(&Timed::Repeat, 0.5f, 0.25f);
    EXPECT_TRUE(timed.isInvoking(&Timed::Repeat));
    steps(60);  // one second: at 0.5, 0.75, 1.0
    ASSERT_EQ(timed.repeatCalls, 3);
    // Calls are made on frames, so each can come up to one frame after it is due.
    EXPECT_NEAR(timed.repeatAt[0], 0.5, EngineFixture::kFrame);
    EXPECT_NEAR(timed.repeatAt[1] - timed.repeatAt[0], 0.25, EngineFixture::kFrame);

    timed.cancelInvoke(&Timed::Repeat);
    EXPECT_FALSE(timed.isInvoking(&Timed::Repeat));
    steps(60);
    EXPECT_EQ(timed.repeatCalls, 3);

    // The component is destroyed before any step could make the first call. Its entry has to leave
    // the scheduler too, or it would go on calling a dead object.
    timed.invokeRepeating(&Timed::Repeat, 0.0f, 0.1f);
    timed.object().destroy();
    steps(30);
    EXPECT_EQ(engine.scheduler().callCount(), 0u);
}

TEST(PhysicsPacerTest, TicksFollowAccumulatedTimeWithACap) {
    struct Case {
        std::vector<double> frames;
        int cap;
        int expectedTotal;
    };
    // With a step of 0.02, two frames of 0.01 make one tick. A frame of 1.0 is worth 50 ticks, but
    // the cap gives 8 and the other 42 are dropped, so a following 0.02 adds just one, 9 in all.
    const Case cases[] = {
        {{0.02}, 8, 1},
        {{0.01, 0.01}, 8, 1},
        {std::vector<double>(50, 0.02), 8, 50},           // no step lost to rounding
        {std::vector<double>(60, 1.0 / 60.0), 8, 50},     // one second at 60 fps
        {{1.0}, 8, 8},                                    // a stall is capped...
        {{1.0, 0.02}, 8, 9},                              // ...and not caught up later
        {{0.0, 0.0}, 8, 0},
    };
    for (const auto& c : cases) {
        // A pacer carries leftover time from one call to the next, so each case needs a new one.
        PhysicsPacer pacer;
        int total = 0;
        for (double f : c.frames) total += pacer.ticksFor(f, c.cap);
        EXPECT_EQ(total, c.expectedTotal) << "frames: " << c.frames.size();
    }
}

TEST(RandomTest, RangesAndSeeds) {
    Random a(42), b(42);
    // Collects the distinct results: with 20000 draws over 50 values, each of 250 to 299 is
    // expected to turn up, which the size check below relies on.
    std::set<int> ints;
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const int n = a.range(250, 300);
        EXPECT_EQ(n, b.range(250, 300)) << "same seed, same sequence";
        ints.insert(n);
        const float f = a.range(0.0f, 100.0f);
        // The result is not needed, but b must draw as often as a. Without this call the two
        // sequences would drift apart at the next integer.
        b.range(0.0f, 100.0f);
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_EQ(*ints.begin(), 250);
    EXPECT_EQ(*ints.rbegin(), 299) << "upper bound excluded";
    EXPECT_EQ(ints.size(), 50u);
    EXPECT_GE(lo, 0.0f);
    // The upper bound is allowed here, unlike for integers, where 300 must not appear.
    EXPECT_LE(hi, 100.0f);
    EXPECT_EQ(a.range(5, 5), 5) << "empty range gives its lower bound";
    EXPECT_FLOAT_EQ(a.range(3.0f, 3.0f), 3.0f);
}

}  // namespace
}  // namespace eng::test
