#include "engine/math/Noise.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace eng {
namespace {

TEST(Noise, StaysInRangeAndUsesIt) {
    float lo = 1.0f, hi = 0.0f;
    double sum = 0.0;
    int n = 0;
    for (float x = -60.0f; x < 60.0f; x += 0.137f)
        for (float y = -60.0f; y < 60.0f; y += 0.211f) {
            float v = perlinNoise(x, y);
            ASSERT_GE(v, 0.0f);
            ASSERT_LE(v, 1.0f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            sum += v;
            ++n;
        }
    EXPECT_LT(lo, 0.2f);
    EXPECT_GT(hi, 0.8f);
    EXPECT_NEAR(sum / n, 0.5, 0.05);
}

TEST(Noise, IsContinuousAcrossCellsAndDeterministic) {
    const float h = 1e-3f;
    float worst = 0.0f;
    for (float x = -8.0f; x < 8.0f; x += 0.05f)
        for (float y = -8.0f; y < 8.0f; y += 0.05f) {
            float v = perlinNoise(x, y);
            worst = std::max({worst, std::fabs(perlinNoise(x + h, y) - v), std::fabs(perlinNoise(x, y + h) - v)});
            ASSERT_EQ(v, perlinNoise(x, y));
        }
    EXPECT_LT(worst, 5e-3f);  // a slope of at most a few units per unit
    // Both sides of a cell edge agree.
    EXPECT_NEAR(perlinNoise(3.0f - 1e-4f, 0.4f), perlinNoise(3.0f + 1e-4f, 0.4f), 1e-3f);
    EXPECT_NEAR(perlinNoise(0.7f, -2.0f - 1e-4f), perlinNoise(0.7f, -2.0f + 1e-4f), 1e-3f);
}

TEST(Noise, LatticePointsAndOddInputs) {
    EXPECT_FLOAT_EQ(perlinNoise(0.0f, 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(perlinNoise(17.0f, -4.0f), 0.5f);
    EXPECT_NE(perlinNoise(0.5f, 0.5f), perlinNoise(1.5f, 0.5f));  // varies from cell to cell
    EXPECT_EQ(perlinNoise(std::numeric_limits<float>::quiet_NaN(), 1.0f), 0.5f);
    float huge = perlinNoise(3e9f, -7e12f);
    EXPECT_TRUE(huge >= 0.0f && huge <= 1.0f);
}

TEST(Noise, FractalNoiseStaysInRangeAndAddsDetail) {
    float lo = 1.0f, hi = 0.0f, detail = 0.0f;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            const float x = static_cast<float>(i) * 0.037f, y = static_cast<float>(j) * 0.041f;
            const float v = fractalNoise(x, y, 4);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
            detail = std::max(detail, std::fabs(v - fractalNoise(x, y, 1)));
        }
    EXPECT_GE(lo, 0.0f);
    EXPECT_LE(hi, 1.0f);
    EXPECT_GT(detail, 0.01f) << "more octaves change the value";
    EXPECT_FLOAT_EQ(fractalNoise(1.3f, 2.7f, 1), perlinNoise(1.3f, 2.7f)) << "one octave is the noise itself";
}

// Every landscape and the AI planes' wander are built from these values, and
// kept best runs replay against them: the noise must give exactly what it
// always gave, on both sides of zero, at large coordinates and at -0.
TEST(Noise, GivesTheValuesItAlwaysGave) {
    const struct {
        float x, y, noise, fractal4;
    } pinned[] = {
        {0x1.333334p-2f, 0x1.666666p-1f, 0x1.569f6cp-1f, 0x1.3caf16p-1f},
        {-0x1p-2f, 0x1.8p+0f, 0x1.e8e7fp-2f, 0x1.f4dd66p-2f},
        {-0x1.ep+1f, -0x1.866666p+3f, 0x1.d94ac4p-3f, 0x1.d3cf38p-2f},
        {0x1.edd2f2p+6f, -0x1.3b999ap+6f, 0x1.e6752ap-2f, 0x1.040878p-1f},
        {-0x1.f44p+9f, 0x1.f41p+10f, 0x1.057bc6p-1f, 0x1.f09b28p-2f},
        {0x1.fffffep+22f, -0x1.fffffep+22f, 0x1.8p-2f, 0x1.bbbbbcp-2f},
        {-0x1.d4ccccp+4f, -0x0p+0f, 0x1.7f7304p-2f, 0x1.6d6cd6p-2f},
    };
    for (const auto& p : pinned) {
        EXPECT_EQ(perlinNoise(p.x, p.y), p.noise) << p.x << ", " << p.y;
        EXPECT_EQ(fractalNoise(p.x, p.y, 4), p.fractal4) << p.x << ", " << p.y;
    }
}

}  // namespace
}  // namespace eng
