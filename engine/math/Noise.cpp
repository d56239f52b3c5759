#include "engine/math/Noise.h"

#include <cmath>

#include "engine/math/NoiseLattice.h"

namespace eng {

namespace {

// One layer of noise at a finite point.
inline float gradientNoise(float x, float y) { return lattice::blend(lattice::alongX(x), lattice::alongY(y)); }

}  // namespace

float perlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    return gradientNoise(x, y);
}

float fractalNoise(float x, float y, int octaves) {
    float sum = 0.0f, amp = lattice::kFirstWeight, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each layer's point stays finite until it overflows; the check is per layer.
        sum += amp * (std::isfinite(x) && std::isfinite(y) ? gradientNoise(x, y) : 0.5f);
        norm += amp;
        x = lattice::nextLayerX(x);
        y = lattice::nextLayerY(y);
        amp *= lattice::kWeightStep;
    }
    return norm > 0.0f ? sum / norm : 0.5f;
}

}  // namespace eng
