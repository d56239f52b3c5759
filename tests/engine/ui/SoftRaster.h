#pragma once
// A small software rasteriser of a DrawList2D for the UI tests: solid and
// textured quads with bilinear sampling, tint, clip rectangles and alpha
// blending and the quads' transforms over an opaque background, into an RGBA8 picture (rows top to
// bottom, as PNG files store them). It stands in for the renderer where no
// window exists, to check what the UI draws pixel by pixel.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace eng::ui::test {

struct Picture {
    int width = 0, height = 0;
    std::vector<float> rgb;  // 3 floats per pixel, rows bottom to top
    Color at(int x, int y) const {  // y from the bottom
        const std::size_t i = static_cast<std::size_t>((y * width + x) * 3);
        return {rgb[i], rgb[i + 1], rgb[i + 2], 1.0f};
    }
    std::vector<std::uint8_t> topDownRgb() const {
        std::vector<std::uint8_t> out(static_cast<std::size_t>(width * height * 3));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < 3; ++c)
                    out[static_cast<std::size_t>(((height - 1 - y) * width + x) * 3 + c)] = static_cast<std::uint8_t>(
                        std::lround(std::clamp(rgb[static_cast<std::size_t>((y * width + x) * 3 + c)], 0.0f, 1.0f) * 255.0f));
        return out;
    }
};

inline void sample(const Image& img, float u, float v, float out[4]) {
    const float fx = u * static_cast<float>(img.width) - 0.5f, fy = v * static_cast<float>(img.height) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    for (int c = 0; c < 4; ++c) out[c] = 0.0f;
    for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
            const int x = std::clamp(x0 + dx, 0, img.width - 1), y = std::clamp(y0 + dy, 0, img.height - 1);
            const float w = (dx ? tx : 1 - tx) * (dy ? ty : 1 - ty);
            const std::size_t i = static_cast<std::size_t>((y * img.width + x) * 4);
            for (int c = 0; c < 4; ++c) out[c] += w * static_cast<float>(img.rgba[i + static_cast<std::size_t>(c)]) / 255.0f;
        }
}

inline Picture rasterize(const DrawList2D& list, int width, int height, Color background) {
    Picture p;
    p.width = width;
    p.height = height;
    p.rgb.resize(static_cast<std::size_t>(width * height * 3));
    for (int i = 0; i < width * height; ++i) {
        p.rgb[static_cast<std::size_t>(i * 3)] = background.r;
        p.rgb[static_cast<std::size_t>(i * 3 + 1)] = background.g;
        p.rgb[static_cast<std::size_t>(i * 3 + 2)] = background.b;
    }
    for (const DrawQuad& q : list.quads()) {
        // Transformed quads: walk their screen bounds and map each pixel back into the quad.
        Transform2D inverse;
        if (!q.transform.inverse(inverse)) continue;
        const bool plain = q.transform.isIdentity();
        const Rect bounds = plain ? q.rect : q.transform.bounds(q.rect);
        float x0 = bounds.x, y0 = bounds.y, x1 = bounds.x + bounds.w, y1 = bounds.y + bounds.h;
        if (q.clip.w > 0) {
            x0 = std::max(x0, q.clip.x);
            y0 = std::max(y0, q.clip.y);
            x1 = std::min(x1, q.clip.x + q.clip.w);
            y1 = std::min(y1, q.clip.y + q.clip.h);
        }
        const int px0 = std::max(0, static_cast<int>(std::lround(x0))), px1 = std::min(width, static_cast<int>(std::lround(x1)));
        const int py0 = std::max(0, static_cast<int>(std::lround(y0))), py1 = std::min(height, static_cast<int>(std::lround(y1)));
        for (int y = py0; y < py1; ++y)
            for (int x = px0; x < px1; ++x) {
                float qx = static_cast<float>(x) + 0.5f, qy = static_cast<float>(y) + 0.5f;
                if (!plain) {
                    inverse.apply(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f, qx, qy);
                    if (!q.rect.contains(qx, qy)) continue;
                }
                float c[4] = {1, 1, 1, 1};
                if (q.view) {  // no renderer here: a view shows as mid grey
                    c[0] = c[1] = c[2] = 0.5f;
                } else if (q.image && q.image->width > 0) {
                    const float u = q.uv.x + (qx - q.rect.x) / q.rect.w * q.uv.w;
                    const float v = q.uv.y + (qy - q.rect.y) / q.rect.h * q.uv.h;
                    sample(*q.image, u, v, c);
                }
                const float a = c[3] * q.color.a;
                const std::size_t i = static_cast<std::size_t>((y * width + x) * 3);
                const float col[3] = {c[0] * q.color.r, c[1] * q.color.g, c[2] * q.color.b};
                for (int k = 0; k < 3; ++k) p.rgb[i + static_cast<std::size_t>(k)] = p.rgb[i + static_cast<std::size_t>(k)] * (1 - a) + col[k] * a;
            }
    }
    return p;
}

}  // namespace eng::ui::test
