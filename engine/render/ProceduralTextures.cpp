/*
 * Draws each texture from a formula that gives the opacity at a point of the unit square. One
 * shared helper samples the formula at each pixel and stores it as alpha, and the shapes get soft
 * edges from smooth ramps instead of hard cuts.
 */
#include "engine/render/ProceduralTextures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace eng {

namespace {

// An image whose alpha is coverage(u, v) at each pixel centre; colour white.
std::shared_ptr<Image> makeAlpha(int w, int h, const std::function<float(float, float)>& coverage) {
    auto img = std::make_shared<Image>();
    img->width = w;
    img->height = h;
    img->rgba.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Sampling at pixel centres keeps shapes symmetric: with 32 pixels, u runs from 0.5/32
            // to 31.5/32.
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            const float a = std::clamp(coverage(u, v), 0.0f, 1.0f);
            std::uint8_t* p = &img->rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + x) * 4];
            // Clear pixels are white too, so filtering across an edge does not mix in a dark
            // colour.
            p[0] = p[1] = p[2] = 255;
            p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
        }
    return img;
}

// Eases from 0 at e0 to 1 at e1, flat beyond both; e0 and e1 must differ. Halfway, at t = 0.5, it
// gives 0.5.
float smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace

std::shared_ptr<Image> ProceduralTextures::arrows() {
    return makeAlpha(64, 32, [](float u, float v) {
        const float across = std::abs(v - 0.5f);
        // The centre line sits at u = 0.72 in the middle row and falls back to 0.36 where across
        // is 0.4, which makes the tip point toward +u.
        const float d = std::abs(u + across * 0.9f - 0.72f);  // distance from the chevron's centre line
        const float body = 1.0f - smoothstep(0.11f, 0.15f, d);
        // Alpha reaches 0 before the tile's upper and lower borders, where across is 0.5.
        const float edge = 1.0f - smoothstep(0.40f, 0.46f, across);
        return body * edge;
    });
}

std::shared_ptr<Image> ProceduralTextures::dashes() {
    return makeAlpha(32, 8, [](float u, float v) {
        // Opaque to 0.22 either side of the middle and clear from 0.27, which leaves a gap between
        // repeated tiles.
        const float along = 1.0f - smoothstep(0.22f, 0.27f, std::abs(u - 0.5f));
        const float across = 1.0f - smoothstep(0.35f, 0.48f, std::abs(v - 0.5f));
        return along * across;
    });
}

std::shared_ptr<Image> ProceduralTextures::softDot() {
    return makeAlpha(32, 32, [](float u, float v) {
        // Doubled so that r is 1 at the middle of each side; the corners, at about 1.41, are
        // clamped to clear.
        const float r = std::sqrt((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f)) * 2.0f;
        const float t = std::clamp(1.0f - r, 0.0f, 1.0f);
        return t * t * (3.0f - 2.0f * t);
    });
}

std::shared_ptr<Image> ProceduralTextures::white() {
    return makeAlpha(1, 1, [](float, float) { return 1.0f; });
}

}  // namespace eng
