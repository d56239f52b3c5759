/*
 * Paints a plane seen from above into a transparent RGBA image by laying soft-edged rounded boxes
 * over one another. The box routine works out how much of a pixel is covered, copies the colour
 * where coverage is full and blends it where it is partial. Later boxes hide earlier ones, so the
 * order of the calls decides what is seen.
 */
#include "content/game/PlaneCardArt.h"

#include <algorithm>
#include <cmath>

namespace content::game {

namespace {

constexpr int kSize = 256;

std::uint8_t byte(float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The image is held by reference and must outlive the canvas. Boxes are scaled by kSize, so the
// image has to be kSize pixels square.
struct Canvas {
    eng::Image& image;

    // Paints `c` with coverage `a` (0..1) over what is there.
    void blend(int x, int y, eng::Color c, float a) {
        if (x < 0 || y < 0 || x >= image.width || y >= image.height || a <= 0.0f) return;
        const std::size_t i = static_cast<std::size_t>((y * image.width + x) * 4);
        const float under = static_cast<float>(image.rgba[i + 3]) / 255.0f;
        // Colours are stored without alpha multiplied in, so the mix is divided by the resulting
        // alpha. White at coverage 0.5 over a clear pixel gives alpha 0.5 and colour (1 * 0.5 + 0)
        // / 0.5 = 1, which keeps soft edges from darkening.
        const float out = a + under * (1.0f - a);
        const auto mix = [&](int k, float v) {
            const float old = static_cast<float>(image.rgba[i + static_cast<std::size_t>(k)]) / 255.0f;
            const float value = out > 0.0f ? (v * a + old * under * (1.0f - a)) / out : 0.0f;
            image.rgba[i + static_cast<std::size_t>(k)] = byte(value);
        };
        mix(0, c.r);
        mix(1, c.g);
        mix(2, c.b);
        image.rgba[i + 3] = byte(out);
    }
    // A rounded box centred at (cx, cy) in 0..1 picture units, y up.
    void box(float cx, float cy, float w, float h, float round, eng::Color c) {
        const float s = static_cast<float>(kSize);
        // Only the box's own pixels and a pixel of edge: further out the coverage is zero.
        const auto first = [&](float lo) { return std::max(0, static_cast<int>(std::floor(lo * s)) - 1); };
        const auto last = [&](float hi) { return std::min(kSize - 1, static_cast<int>(std::ceil(hi * s)) + 1); };
        const int x0 = first(cx - w * 0.5f), x1 = last(cx + w * 0.5f);
        // Rows count downward while picture y goes up, so the top edge gives the first row. The
        // wing outline's top at 0.685 is 175.4 pixels up, last() returns 177, and y0 becomes 255 -
        // 177 = 78.
        const int y0 = kSize - 1 - last(cy + h * 0.5f), y1 = kSize - 1 - first(cy - h * 0.5f);
        const std::uint8_t solid[4] = {byte(c.r), byte(c.g), byte(c.b), 255};
        for (int y = std::max(y0, 0); y <= std::min(y1, kSize - 1); ++y)
            for (int x = x0; x <= x1; ++x) {
                const float px = (static_cast<float>(x) + 0.5f) / s - cx, py = (static_cast<float>(kSize - 1 - y) + 0.5f) / s - cy;
                const float qx = std::fabs(px) - (w * 0.5f - round), qy = std::fabs(py) - (h * 0.5f - round);
                // Signed distance to the rounded outline, negative inside. Times the picture size
                // it is in pixels, so coverage is 0.5 on the outline, 1 half a pixel inside and 0
                // half a pixel outside.
                const float outside = std::sqrt(std::max(qx, 0.0f) * std::max(qx, 0.0f) + std::max(qy, 0.0f) * std::max(qy, 0.0f)) +
                                      std::min(std::max(qx, qy), 0.0f) - round;
                const float a = std::clamp(0.5f - outside * s, 0.0f, 1.0f);
                // Full coverage hides what is there: blending would come to the colour itself.
                if (a >= 1.0f && x >= 0 && x < image.width && y < image.height)
                    std::copy(solid, solid + 4, &image.rgba[static_cast<std::size_t>((y * image.width + x) * 4)]);
                else
                    blend(x, y, c, a);
            }
    }
};

eng::Color darker(eng::Color c, float k) { return eng::Color{c.r * k, c.g * k, c.b * k, 1.0f}; }

}  // namespace

std::shared_ptr<eng::Image> PlaneCardArt::topView(const PlaneLook& look) {
    auto image = std::make_shared<eng::Image>();
    image->width = image->height = kSize;
    image->rgba.assign(static_cast<std::size_t>(kSize * kSize * 4), 0);
    Canvas c{*image};
    const eng::Color outline = darker(look.body, 0.35f);
    // Outlines first, then the parts over them, a little smaller.
    c.box(0.5f, 0.6f, 0.94f, 0.17f, 0.07f, outline);   // wing
    c.box(0.5f, 0.16f, 0.42f, 0.11f, 0.05f, outline);  // tailplane
    c.box(0.5f, 0.5f, 0.17f, 0.86f, 0.08f, outline);   // fuselage
    // The coloured parts are 0.03 smaller than their outlines both ways, leaving a dark rim of
    // 0.015, nearly 4 pixels.
    c.box(0.5f, 0.6f, 0.91f, 0.14f, 0.06f, look.trim);
    // The body painted later covers the middle 0.14 of this 0.20 band, so a stripe of 0.03 remains
    // on either side.
    c.box(0.5f, 0.6f, 0.20f, 0.14f, 0.02f, look.accent);  // wing root band
    c.box(0.5f, 0.16f, 0.39f, 0.08f, 0.04f, look.trim);
    c.box(0.5f, 0.5f, 0.14f, 0.83f, 0.07f, look.body);
    c.box(0.5f, 0.68f, 0.085f, 0.16f, 0.04f, eng::Color{0.55f, 0.8f, 0.98f, 1.0f});  // canopy
    c.box(0.5f, 0.925f, 0.07f, 0.05f, 0.03f, look.accent);                           // spinner
    image->version = 2;
    return image;
}

}  // namespace content::game
