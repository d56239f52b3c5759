#include "engine/math/NoiseGrid.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/math/Noise.h"

namespace eng {
namespace {

std::uint32_t bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The terrain's height field and its collider are built from the grid, the
// heights at single points (content checks, scenery) from fractalNoise: the
// two must agree bit for bit at every point, whatever the layer count, on
// both sides of zero, at and past 2^23 and the int range, at -0, for input
// that is not finite and for points that overflow in a later layer.
TEST(NoiseGrid, EveryValueIsFractalNoiseAtItsPoint) {
    constexpr float kInf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> xs = {-4400.0f / 220.0f + 3.1f, -0.0f, 0.0f, 0.37f, -0.37f, 1.0f, -1.0f, 255.5f, 256.0f, -257.25f,
                                   8388607.5f, 8388608.0f, -8388609.0f, 3e9f, -7e12f, 1e38f, -3e38f, kInf, -kInf, nan};
    std::vector<float> ys = xs;
    ys.push_back(41.9f);
    for (int octaves : {0, 1, 2, 3, 5}) {
        SCOPED_TRACE(octaves);
        const NoiseGrid grid(xs, ys, octaves);
        int differ = 0;
        for (std::size_t i = 0; i < xs.size(); ++i)
            for (std::size_t j = 0; j < ys.size(); ++j)
                if (bits(grid.at(i, j)) != bits(fractalNoise(xs[i], ys[j], octaves))) {
                    ++differ;
                    ADD_FAILURE() << "at (" << xs[i] << ", " << ys[j] << "): " << grid.at(i, j) << " against "
                                  << fractalNoise(xs[i], ys[j], octaves);
                }
        EXPECT_EQ(differ, 0);
    }
    // A dense patch, as a terrain samples it: every cell edge and fraction.
    std::vector<float> dense;
    for (int k = -300; k < 300; ++k) dense.push_back(static_cast<float>(k) * 0.0173f - 1.9f);
    const NoiseGrid grid(dense, dense, 3);
    int differ = 0;
    for (std::size_t i = 0; i < dense.size(); ++i)
        for (std::size_t j = 0; j < dense.size(); ++j) differ += bits(grid.at(i, j)) != bits(fractalNoise(dense[i], dense[j], 3));
    EXPECT_EQ(differ, 0) << "of " << dense.size() * dense.size();
}

}  // namespace
}  // namespace eng
