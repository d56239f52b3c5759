#include "content/game/ContentArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <tuple>
#include <vector>

namespace content::game {

namespace {

constexpr float kPi = 3.14159265f;

// One pixel from its coverage and brightness.
void writePixel(eng::Image& img, int x, int y, float a, float l) {
    const std::size_t i = static_cast<std::size_t>((y * img.width + x) * 4);
    const auto byte = [](float v) { return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    img.rgba[i] = img.rgba[i + 1] = img.rgba[i + 2] = byte(l);
    img.rgba[i + 3] = byte(a);
}

// Fills an image from a coverage function sampled 4 x 4 times per pixel:
// `shade(x, y)` returns (alpha, brightness) at a point in pixel units.
template <class Shade>
std::shared_ptr<eng::Image> paint(int w, int h, const Shade& shade) {
    auto img = std::make_shared<eng::Image>();
    img->width = w;
    img->height = h;
    img->rgba.assign(static_cast<std::size_t>(w * h * 4), 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float a = 0.0f, lum = 0.0f;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const auto [ca, cl] = shade(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                                                static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f);
                    a += ca;
                    lum += ca * cl;
                }
            a /= 16.0f;
            writePixel(*img, x, y, a, a > 0.0f ? lum / 16.0f / a : 1.0f);
        }
    return img;
}

// A regular five-pointed star as its ten outline points, alternating outer
// and inner radius, first point up.
struct StarOutline {
    static constexpr int n = 10;
    std::array<float, n> vx{}, vy{};
    StarOutline(float cx, float cy, float outer, float inner) {
        for (int i = 0; i < n; ++i) {
            const float ang = kPi * 0.5f + static_cast<float>(i) * kPi / 5.0f;
            const float rad = (i % 2 == 0) ? outer : inner;
            vx[static_cast<std::size_t>(i)] = cx + std::cos(ang) * rad;
            vy[static_cast<std::size_t>(i)] = cy + std::sin(ang) * rad;
        }
    }

    // Signed distance-ish test: the distance to the outline in pixels,
    // positive inside the star.
    float inside(float px, float py) const {
        float best = 1e9f;
        bool in = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            if (((vy[i] > py) != (vy[j] > py)) && (px < (vx[j] - vx[i]) * (py - vy[i]) / (vy[j] - vy[i]) + vx[i])) in = !in;
            const float ex = vx[j] - vx[i], ey = vy[j] - vy[i];
            const float t = std::clamp(((px - vx[i]) * ex + (py - vy[i]) * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
            const float dx = px - (vx[i] + t * ex), dy = py - (vy[i] + t * ey);
            best = std::min(best, dx * dx + dy * dy);
        }
        best = std::sqrt(best);
        return in ? best : -best;
    }
};

// paint() for a shade that splits into what depends on y alone and what on
// x alone: `row(y)` and `column(x)` are worked out once per sample row and
// column, and `shade(row, column)` gives (alpha, brightness) from the two.
// The samples, their order and their sums are paint()'s, so are the pixels.
template <class Row, class Column, class Shade>
std::shared_ptr<eng::Image> paintSeparable(int w, int h, const Row& row, const Column& column, const Shade& shade) {
    const auto at = [](int pixel, int sample) { return static_cast<float>(pixel) + (static_cast<float>(sample) + 0.5f) / 4.0f; };
    using ColumnInfo = decltype(column(0.0f));
    using RowInfo = decltype(row(0.0f));
    std::vector<ColumnInfo> columns;
    columns.reserve(static_cast<std::size_t>(w * 4));
    for (int x = 0; x < w; ++x)
        for (int sx = 0; sx < 4; ++sx) columns.push_back(column(at(x, sx)));
    auto img = std::make_shared<eng::Image>();
    img->width = w;
    img->height = h;
    img->rgba.assign(static_cast<std::size_t>(w * h * 4), 0);
    for (int y = 0; y < h; ++y) {
        const RowInfo rows[4] = {row(at(y, 0)), row(at(y, 1)), row(at(y, 2)), row(at(y, 3))};
        for (int x = 0; x < w; ++x) {
            float a = 0.0f, lum = 0.0f;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const auto [ca, cl] = shade(rows[sy], columns[static_cast<std::size_t>(x * 4 + sx)]);
                    a += ca;
                    lum += ca * cl;
                }
            a /= 16.0f;
            writePixel(*img, x, y, a, a > 0.0f ? lum / 16.0f / a : 1.0f);
        }
    }
    return img;
}

std::shared_ptr<eng::Image> ladder(bool dots) {
    const int w = 64, h = 256;
    const float cx = static_cast<float>(w) * 0.5f;
    struct Row {
        bool dot;    // a dot's row (the bank ladder's minor marks)
        float dy2;   // squared distance to the dot's centre
        bool near;   // within a tick's half thickness
        float reach;  // the tick's half length
    };
    struct Column {
        float fromSpine;  // distance to the middle
        float dx2;        // squared distance to a dot's centre
    };
    const auto row = [=](float y) -> Row {
        // 50 units per texture height: a tick every 5 units is every h/10 pixels.
        const float step = static_cast<float>(h) / 10.0f;
        const float k = y / step;
        const float nearest = std::round(k);
        const float d = std::fabs(k - nearest) * step;  // pixels to the nearest tick
        const bool major = static_cast<int>(nearest) % 2 == 0;
        const float cy = nearest * step;
        const float half = major ? 2.5f : 1.5f;
        const float len = major ? static_cast<float>(w) * 0.9f : static_cast<float>(w) * 0.5f;
        return {dots && !major, (y - cy) * (y - cy), d < half, len * 0.5f};
    };
    const auto column = [=](float x) -> Column { return {std::fabs(x - cx), (x - cx) * (x - cx)}; };
    return paintSeparable(w, h, row, column, [](const Row& r, const Column& c) -> std::pair<float, float> {
        if (r.dot) return {std::sqrt(c.dx2 + r.dy2) < 4.0f ? 1.0f : 0.0f, 1.0f};
        if (r.near && c.fromSpine < r.reach) return {1.0f, 1.0f};
        // A faint spine down the middle ties the ticks into a ladder.
        if (c.fromSpine < 1.0f) return {0.35f, 1.0f};
        return {0.0f, 1.0f};
    });
}

}  // namespace

// Every picture is painted once per process and shared: nothing changes an
// image's pixels after painting, so every widget can show the same one.
std::shared_ptr<eng::Image> ContentArt::star() {
    static const std::shared_ptr<eng::Image> image = [] {
        const float c = 64.0f, rim = 5.0f;
        const StarOutline outline(c, c - 2.0f, 60.0f, 25.0f);
        const auto shade = [&](float d) -> std::pair<float, float> {
            if (d < 0.0f) return {0.0f, 1.0f};
            return {1.0f, d < rim ? 0.25f : 1.0f};  // a dark rim inside the outline
        };
        // The distance changes by at most 0.53 between a pixel's centre and
        // its samples: a pixel further than that from the outline and from
        // the rim's edge shades like its centre, so only pixels near an edge
        // are sampled 4 x 4.
        auto img = std::make_shared<eng::Image>();
        img->width = img->height = 128;
        img->rgba.assign(128 * 128 * 4, 0);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // A pixel a whole pixel outside the star's points' circle is clear.
                const float ox = static_cast<float>(x) + 0.5f - c, oy = static_cast<float>(y) + 0.5f - (c - 2.0f);
                if (ox * ox + oy * oy > 61.0f * 61.0f) {
                    writePixel(*img, x, y, 0.0f, 1.0f);
                    continue;
                }
                const float d = outline.inside(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                float a = 0.0f, l = 1.0f;
                if (std::fabs(d) > 0.6f && std::fabs(d - rim) > 0.6f) {
                    std::tie(a, l) = shade(d);
                } else {
                    float lum = 0.0f;
                    for (int sy = 0; sy < 4; ++sy)
                        for (int sx = 0; sx < 4; ++sx) {
                            const auto [ca, cl] = shade(outline.inside(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4.0f,
                                                                       static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4.0f));
                            a += ca;
                            lum += ca * cl;
                        }
                    a /= 16.0f;
                    l = a > 0.0f ? lum / 16.0f / a : 1.0f;
                }
                writePixel(*img, x, y, a, l);
            }
        return img;
    }();
    return image;
}

std::shared_ptr<eng::Image> ContentArt::coin() {
    // Squared distances to the centre and to the highlight, per row and per column.
    const auto squares = [](float centre, float highlight) {
        return [=](float v) { return std::pair<float, float>{(v - centre) * (v - centre), (v - highlight) * (v - highlight)}; };
    };
    static const std::shared_ptr<eng::Image> image =
        paintSeparable(96, 96, squares(48.0f, 62.0f), squares(48.0f, 36.0f),
                       [](std::pair<float, float> row, std::pair<float, float> column) -> std::pair<float, float> {
                           const float r = std::sqrt(column.first + row.first);
                           if (r > 46.0f) return {0.0f, 1.0f};
                           if (r > 41.0f) return {1.0f, 0.55f};               // rim
                           if (r > 31.0f && r < 35.0f) return {1.0f, 0.72f};  // inner ring
                           // A soft highlight toward the top left.
                           const float hl = std::clamp(1.0f - std::sqrt(column.second + row.second) / 40.0f, 0.0f, 1.0f);
                           return {1.0f, 0.88f + 0.12f * hl};
                       });
    return image;
}

std::shared_ptr<eng::Image> ContentArt::chevron() {
    static const std::shared_ptr<eng::Image> image = paint(96, 64, [](float x, float y) -> std::pair<float, float> {
        // Two thick strokes meeting at the bottom middle.
        const float cx = 48.0f, tipY = 8.0f;
        const float dx = std::fabs(x - cx);
        const float lineY = tipY + dx * 1.0f;  // 45 degree arms
        const float d = std::fabs(y - lineY) / std::sqrt(2.0f);
        return {(d < 9.0f && dx < 40.0f && y < 60.0f) ? 1.0f : 0.0f, 1.0f};
    });
    return image;
}

std::shared_ptr<eng::Image> ContentArt::altitudeLadder() {
    static const std::shared_ptr<eng::Image> image = ladder(false);
    return image;
}
std::shared_ptr<eng::Image> ContentArt::bankLadder() {
    static const std::shared_ptr<eng::Image> image = ladder(true);
    return image;
}

}  // namespace content::game
