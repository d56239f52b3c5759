#include "engine/math/Noise.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace eng {

namespace {

// Eight gradient directions, all of length √2. For 2D gradient noise the
// extreme |value| is (gradient length)·√2/2, so the raw sum lies in [−1, 1].
constexpr float kS = 1.41421356f;
constexpr float kGradX[8] = {1, -1, 1, -1, kS, -kS, 0, 0};
constexpr float kGradY[8] = {1, 1, -1, -1, 0, 0, kS, -kS};

// Fisher–Yates shuffle driven by a fixed 32-bit xorshift, computed at compile
// time; std::shuffle is not specified to give the same order everywhere.
constexpr std::array<std::uint8_t, 512> makePermutation() {
    std::array<std::uint8_t, 256> p{};
    for (int i = 0; i < 256; ++i) p[i] = std::uint8_t(i);
    std::uint32_t state = 0x5EED1234u;
    for (int i = 255; i > 0; --i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        int j = int(state % std::uint32_t(i + 1));
        std::uint8_t t = p[i];
        p[i] = p[j];
        p[j] = t;
    }
    std::array<std::uint8_t, 512> doubled{};
    for (int i = 0; i < 512; ++i) doubled[i] = p[i & 255];
    return doubled;
}

constexpr std::array<std::uint8_t, 512> kPerm = makePermutation();

float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float gradDot(int hash, float dx, float dy) {
    int g = hash & 7;
    return kGradX[g] * dx + kGradY[g] * dy;
}

// Lattice cell index in 0..255. In int range the low byte of two's
// complement is the positive remainder; fmod in double keeps huge inputs in range.
int cellIndex(float floored) {
    if (floored >= -2147483648.0f && floored < 2147483648.0f) return static_cast<int>(floored) & 255;
    double w = std::fmod(double(floored), 256.0);
    if (w < 0.0) w += 256.0;
    return int(w) & 255;
}

// std::floor of a finite v, and its cell. Below 2^23 a float may have a
// fraction and truncating toward zero is one step off for negative v; at or
// above it every float is whole. Cheaper than the library's floor, which
// the noise calls twice per layer.
int floorCell(float v, float& floored) {
    if (v > -8388608.0f && v < 8388608.0f) {
        int i = static_cast<int>(v);
        if (static_cast<float>(i) > v) --i;
        floored = static_cast<float>(i);
        return i & 255;
    }
    floored = v;
    return cellIndex(v);
}

// One layer of noise at a finite point.
inline float gradientNoise(float x, float y) {
    float fx, fy;
    const int xi = floorCell(x, fx), yi = floorCell(y, fy);
    const float dx = x - fx, dy = y - fy;
    const float u = fade(dx), v = fade(dy);

    const int a = kPerm[xi], b = kPerm[xi + 1];
    const float gaa = gradDot(kPerm[a + yi], dx, dy);
    const float gab = gradDot(kPerm[a + yi + 1], dx, dy - 1.0f);
    const float gba = gradDot(kPerm[b + yi], dx - 1.0f, dy);
    const float gbb = gradDot(kPerm[b + yi + 1], dx - 1.0f, dy - 1.0f);

    const float x0 = gaa + u * (gba - gaa);
    const float x1 = gab + u * (gbb - gab);
    const float n = x0 + v * (x1 - x0);
    const float r = (n + 1.0f) * 0.5f;
    return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}

}  // namespace

float perlinNoise(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    return gradientNoise(x, y);
}

float fractalNoise(float x, float y, int octaves) {
    float sum = 0.0f, amp = 0.5f, norm = 0.0f;
    for (int i = 0; i < octaves; ++i) {
        // Each layer's point stays finite until it overflows; the check is per layer.
        sum += amp * (std::isfinite(x) && std::isfinite(y) ? gradientNoise(x, y) : 0.5f);
        norm += amp;
        x = x * 2.03f + 17.0f;
        y = y * 2.03f + 5.0f;
        amp *= 0.5f;
    }
    return norm > 0.0f ? sum / norm : 0.5f;
}

}  // namespace eng
