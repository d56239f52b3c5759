#pragma once
// The lattice both noise readers share (Noise.cpp's functions, NoiseGrid):
// the permutation, the gradients, and one layer's noise split into what
// depends on x alone, what on y alone and the blend of the two, so that a
// grid can work out the first two once per column and row and still give
// the functions' numbers bit for bit. Internal to engine/math.
#include <array>
#include <cmath>
#include <cstdint>

namespace eng::lattice {

// Eight gradient directions, all of length √2. For 2D gradient noise the
// extreme |value| is (gradient length)·√2/2, so the raw sum lies in [−1, 1].
inline constexpr float kS = 1.41421356f;
inline constexpr float kGradX[8] = {1, -1, 1, -1, kS, -kS, 0, 0};
inline constexpr float kGradY[8] = {1, 1, -1, -1, 0, 0, kS, -kS};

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

inline constexpr std::array<std::uint8_t, 512> kPerm = makePermutation();

inline float fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

inline float gradDot(int hash, float dx, float dy) {
    int g = hash & 7;
    return kGradX[g] * dx + kGradY[g] * dy;
}

// Lattice cell index in 0..255. In int range the low byte of two's
// complement is the positive remainder; fmod in double keeps huge inputs in range.
inline int cellIndex(float floored) {
    if (floored >= -2147483648.0f && floored < 2147483648.0f) return static_cast<int>(floored) & 255;
    double w = std::fmod(double(floored), 256.0);
    if (w < 0.0) w += 256.0;
    return int(w) & 255;
}

// std::floor of a finite v, and its cell. Below 2^23 a float may have a
// fraction and truncating toward zero is one step off for negative v; at or
// above it every float is whole. Cheaper than the library's floor, which
// the noise calls twice per layer.
inline int floorCell(float v, float& floored) {
    if (v > -8388608.0f && v < 8388608.0f) {
        int i = static_cast<int>(v);
        if (static_cast<float>(i) > v) --i;
        floored = static_cast<float>(i);
        return i & 255;
    }
    floored = v;
    return cellIndex(v);
}

// One layer's x at a finite point: the permutation entries of its cell's
// two columns, the offsets from them and the fade weight.
struct AlongX {
    int a, b;
    float dx, dx1, u;
};
// One layer's y at a finite point: its cell, the offsets and the fade weight.
struct AlongY {
    int yi;
    float dy, dy1, v;
};

inline AlongX alongX(float x) {
    float fx;
    const int xi = floorCell(x, fx);
    const float dx = x - fx;
    return {kPerm[xi], kPerm[xi + 1], dx, dx - 1.0f, fade(dx)};
}

inline AlongY alongY(float y) {
    float fy;
    const int yi = floorCell(y, fy);
    const float dy = y - fy;
    return {yi, dy, dy - 1.0f, fade(dy)};
}

// One layer of noise in [0, 1] from its x and y parts.
inline float blend(const AlongX& x, const AlongY& y) {
    const float gaa = gradDot(kPerm[x.a + y.yi], x.dx, y.dy);
    const float gab = gradDot(kPerm[x.a + y.yi + 1], x.dx, y.dy1);
    const float gba = gradDot(kPerm[x.b + y.yi], x.dx1, y.dy);
    const float gbb = gradDot(kPerm[x.b + y.yi + 1], x.dx1, y.dy1);

    const float x0 = gaa + x.u * (gba - gaa);
    const float x1 = gab + x.u * (gbb - gab);
    const float n = x0 + y.v * (x1 - x0);
    const float r = (n + 1.0f) * 0.5f;
    return r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
}

// A fractal sum's next layer: about twice the frequency, moved off the
// lattice points of the one before, at half the weight.
inline float nextLayerX(float x) { return x * 2.03f + 17.0f; }
inline float nextLayerY(float y) { return y * 2.03f + 5.0f; }
inline constexpr float kFirstWeight = 0.5f;
inline constexpr float kWeightStep = 0.5f;

}  // namespace eng::lattice
