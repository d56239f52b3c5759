/*
 * Checks the damped follow functions for plain values and for angles. The caller owns the
 * velocity: it is passed by reference, updated by the call and handed back in for the next step.
 * The tests therefore look at both the returned value and the velocity, from single worked steps
 * to a run that settles on its target.
 */
#include "engine/math/Smoothing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace eng {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// One step with ω = 20 (smooth time 0.1 s) and dt = 0.02 s, worked by hand:
// x = 0.4, e = 1 / 1.49184.
TEST(Smoothing, OneStepMatchesTheWorkedValues) {
    struct Case { float current, target, velocity, smoothTime, maxSpeed, dt, result, newVelocity; };
    // In the first row the gap is 90, so the new velocity is 720 × e = 482.6 and the new value 90
    // - 126 × e = 5.54.
    const Case cases[] = {
        {0, 90, 0, 0.1f, kInf, 0.02f, 5.5405405f, 482.62548f},
        {0, 90, 0, 0.1f, 100, 0.02f, 0.6156156f, 53.625054f},  // speed limit: at most 10 of the gap counts
        {10, -30, -50, 0.3f, kInf, 0.05f, 6.4299934f, -87.591241f},
    };
    for (const Case& c : cases) {
        // A copy, because the call overwrites the velocity it is given.
        float v = c.velocity;
        EXPECT_NEAR(smoothDamp(c.current, c.target, v, c.smoothTime, c.maxSpeed, c.dt), c.result, 1e-3f);
        EXPECT_NEAR(v, c.newVelocity, 1e-2f);
    }
}

TEST(Smoothing, AngleGoesTheShortWayRound) {
    float v = 0.0f;
    // From 350° toward 10°: the target becomes 370°, 20° ahead.
    EXPECT_NEAR(smoothDampAngle(350.0f, 10.0f, v, 0.1f, kInf, 0.02f), 351.23123f, 1e-3f);
    EXPECT_NEAR(v, 107.2501f, 1e-2f);
    // Reset, or the 107.25 left by the step above would carry into this one.
    v = 0.0f;
    EXPECT_NEAR(smoothDampAngle(0.0f, 90.0f, v, 0.1f, kInf, 0.02f), 5.5405405f, 1e-3f);
}

TEST(Smoothing, AResultThatPassesTheTargetIsClamped) {
    float v = 1000.0f;  // unclamped, this step would land at 13.47
    EXPECT_EQ(smoothDampAngle(0.0f, 1.0f, v, 0.1f, kInf, 0.02f), 1.0f);
    // The speed is dropped as well, so the next step does not start by pushing past the target.
    EXPECT_EQ(v, 0.0f);
    v = -1000.0f;
    EXPECT_EQ(smoothDamp(0.0f, -1.0f, v, 0.1f, kInf, 0.02f), -1.0f);
    EXPECT_EQ(v, 0.0f);
}

TEST(Smoothing, ApproachesMonotonicallyAndSettles) {
    float value = 0.0f, v = 0.0f;
    // 100 steps of 0.02 s are 2 s, twenty times the smooth time.
    for (int i = 0; i < 100; ++i) {
        float next = smoothDampAngle(value, 90.0f, v, 0.1f, kInf, 0.02f);
        ASSERT_GE(next, value);
        ASSERT_LE(next, 90.0f);
        value = next;
    }
    EXPECT_NEAR(value, 90.0f, 1e-3f);
}

TEST(Smoothing, ZeroSmoothTimeAndZeroStepStayFinite) {
    float v = 0.0f;
    // With ω = 2 / smooth time, a zero time would divide by zero; the expected outcome is arrival
    // within one step.
    float r = smoothDamp(0.0f, 5.0f, v, 0.0f, kInf, 0.02f);
    EXPECT_TRUE(std::isfinite(r) && std::isfinite(v));
    EXPECT_NEAR(r, 5.0f, 1e-3f);
    v = 3.0f;
    EXPECT_EQ(smoothDamp(2.0f, 5.0f, v, 0.1f, kInf, 0.0f), 2.0f);
}

}  // namespace
}  // namespace eng
