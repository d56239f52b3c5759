#include "engine/core/Random.h"

namespace eng {

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Drawn by hand rather than with std::uniform_int_distribution so that a
    // seed gives the same sequence with every standard library.
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    const std::uint64_t limit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % span);
    std::uint64_t draw;
    do draw = engine_();
    while (draw >= limit);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(draw % span));
}

float Random::range(float minInclusive, float maxInclusive) {
    const double unit = static_cast<double>(engine_()) / 4294967295.0;  // [0, 1] inclusive
    const float result = static_cast<float>(minInclusive + (maxInclusive - minInclusive) * unit);
    return result > maxInclusive ? maxInclusive : result;
}

}  // namespace eng
