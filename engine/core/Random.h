#pragma once
// Seeded random source. Integer ranges exclude the upper bound, float ranges
// include both bounds, as the game's formulas expect.
#include <cstdint>
#include <random>

namespace eng {

class Random {
public:
    explicit Random(std::uint32_t seed = 1) : engine_(seed) {}

    void setSeed(std::uint32_t seed) { engine_.seed(seed); }
    int range(int minInclusive, int maxExclusive);
    float range(float minInclusive, float maxInclusive);
    float value() { return range(0.0f, 1.0f); }

private:
    std::mt19937 engine_;
};

}  // namespace eng
