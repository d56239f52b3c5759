/*
 * Turns widget shapes into quads on the draw list. A drawing call first gives up if the clip or
 * its rectangle is empty, then applies the current tint, gives up again if the result is fully
 * transparent, and only then emits quads. Rounded shapes and shadows fetch a mask from ShapeCache
 * and stretch it with nineSlice. Tints and clips are stacks whose top entry already includes
 * everything below it, so each push needs its matching pop.
 */
#include "engine/ui/UiPainter.h"

#include <algorithm>
#include <cmath>

namespace eng::ui {

namespace {

// Eases from 0 to 1 with a flat slope at both ends, so a shadow has no visible edge where it
// starts or stops: 0.25 gives about 0.16, 0.5 gives 0.5.
float smoothstep01(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Distance from texel (i, j) of a square mask to the flat middle region,
// whose corners' circles are centred at `c` texels from each edge.
float cornerDistance(int i, int j, int size, float c) {
    // Distances are measured from texel centres. With size 10 and c 4, texel 0 lies at 0.5 and is
    // 3.5 away, while texel 4 lies at 4.5, between 4 and 6, and counts as 0.
    const float x = static_cast<float>(i) + 0.5f;
    const float y = static_cast<float>(j) + 0.5f;
    const float hi = static_cast<float>(size) - c;
    const float dx = x < c ? c - x : (x > hi ? x - hi : 0.0f);
    const float dy = y < c ? c - y : (y > hi ? y - hi : 0.0f);
    return std::sqrt(dx * dx + dy * dy);
}

// All bytes start at 255 and only the alpha byte is overwritten, so the mask stays white and takes
// its colour from the tint of the quad. `alpha` is a plain function pointer: the lambdas passed in
// can't capture and get their numbers through `a` and `b`.
std::unique_ptr<eng::Image> makeMask(int size, float centre, float (*alpha)(float dist, float a, float b), float a, float b) {
    auto img = std::make_unique<eng::Image>();
    img->width = img->height = size;
    img->rgba.assign(static_cast<std::size_t>(size * size * 4), 255);
    for (int j = 0; j < size; ++j)
        for (int i = 0; i < size; ++i) {
            const float v = alpha(cornerDistance(i, j, size, centre), a, b);
            img->rgba[static_cast<std::size_t>((j * size + i) * 4 + 3)] =
                static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        }
    return img;
}

// Rectangles that don't meet give a width or height of 0, not a negative one.
Rect intersect(Rect a, Rect b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// A mask is made on the first request for its radius and then kept. The map owns it through a
// pointer and drops no entry, so the returned reference holds as long as the cache does.
const eng::Image& ShapeCache::roundedMask(int radius) {
    radius = std::clamp(radius, 1, kMaxRadius);
    auto& slot = rounded_[radius];
    // The alpha falls from 1 to 0 over one texel around the edge: for radius 8 it is 1 at distance
    // 7.5, 0.5 at 8 and 0 at 8.5.
    if (!slot)
        slot = makeMask(2 * radius + 2, static_cast<float>(radius),
                        [](float d, float r, float) { return r - d + 0.5f; }, static_cast<float>(radius), 0.0f);
    return *slot;
}

const eng::Image& ShapeCache::shadowMask(int radius, int blur) {
    radius = std::clamp(radius, 0, kMaxRadius);
    blur = std::clamp(blur, 1, kMaxRadius);
    auto& slot = shadows_[{radius, blur}];
    if (!slot)
        slot = makeMask(2 * (radius + blur) + 2, static_cast<float>(radius + blur),
                        [](float d, float r, float b) {
                            const float sd = d - r;  // signed distance to the shape's edge
                            // The fade runs from `b` inside the edge to `b` outside it. With a
                            // blur of 4 the alpha is 1 at -4, 0.5 on the edge and 0 at +4.
                            return 1.0f - smoothstep01((sd + b) / (2.0f * b));
                        },
                        static_cast<float>(radius), static_cast<float>(blur));
    return *slot;
}

// Stores the product with the tint below, not the tint alone, so apply() reads just the top entry
// and popTint() brings back the outer tint unchanged.
void UiPainter::pushTint(const UiTint& tint) {
    UiTint t = tint;
    if (!tints_.empty()) {
        const UiTint& o = tints_.back();
        t.multiply = {o.multiply.r * t.multiply.r, o.multiply.g * t.multiply.g, o.multiply.b * t.multiply.b,
                      o.multiply.a * t.multiply.a};
        t.saturation = o.saturation * t.saturation;
    }
    tints_.push_back(t);
}

void UiPainter::popTint() {
    if (!tints_.empty()) tints_.pop_back();
}

void UiPainter::pushClip(Rect r) {
    if (!list_->transform().isIdentity() && r.w > 0 && r.h > 0) r = list_->transform().bounds(r);
    // An empty clip is recorded here but not passed to the draw list, and a clip nested in an
    // empty one is empty too. popClip() reads the same flag, which keeps the list's own clip stack
    // in step with this one.
    Clip c{r, r.w <= 0 || r.h <= 0};
    if (!clips_.empty()) {
        if (clips_.back().empty) c.empty = true;
        else {
            c.rect = intersect(clips_.back().rect, r);
            c.empty = c.empty || c.rect.w <= 0 || c.rect.h <= 0;
        }
    }
    clips_.push_back(c);
    if (!c.empty) list_->pushClip(c.rect);
}

void UiPainter::popClip() {
    if (clips_.empty()) return;
    if (!clips_.back().empty) list_->popClip();
    clips_.pop_back();
}

Rect UiPainter::clip() const { return clips_.empty() || clips_.back().empty ? Rect{} : clips_.back().rect; }

Color UiPainter::apply(Color c) const {
    if (tints_.empty()) return c;
    const UiTint& t = tints_.back();
    Color out{c.r * t.multiply.r, c.g * t.multiply.g, c.b * t.multiply.b, c.a * t.multiply.a};
    // Moves each channel toward the colour's brightness. Pure red at saturation 0.5 has a luma of
    // 0.299 and becomes about (0.65, 0.15, 0.15); at 0 it would be grey. Values of 1 and above
    // change nothing.
    if (t.saturation < 1.0f) {
        const float luma = 0.299f * out.r + 0.587f * out.g + 0.114f * out.b;
        out.r = luma + (out.r - luma) * t.saturation;
        out.g = luma + (out.g - luma) * t.saturation;
        out.b = luma + (out.b - luma) * t.saturation;
    }
    out.r = std::clamp(out.r, 0.0f, 1.0f);
    out.g = std::clamp(out.g, 0.0f, 1.0f);
    out.b = std::clamp(out.b, 0.0f, 1.0f);
    out.a = std::clamp(out.a, 0.0f, 1.0f);
    return out;
}

void UiPainter::rect(Rect r, Color c) {
    if (clippedAway() || r.w <= 0 || r.h <= 0) return;
    const Color col = apply(c);
    if (col.a <= 0.0f) return;
    list_->addRect(r, col);
}

// Maps `cornerTexels` of a square texture to `cornerPx` on screen and stretches only the middle.
// For a mask of radius 8, 18 texels wide, the cuts lie at u = 8/18 and 10/18. `col` must already
// be tinted.
void UiPainter::nineSlice(Rect r, const eng::Image& tex, float cornerTexels, float cornerPx, Color col) {
    const float size = static_cast<float>(tex.width);
    const float u1 = cornerTexels / size, u2 = 1.0f - u1;
    const float xs[4] = {r.x, r.x + cornerPx, r.x + r.w - cornerPx, r.x + r.w};
    const float ys[4] = {r.y, r.y + cornerPx, r.y + r.h - cornerPx, r.y + r.h};
    const float us[4] = {0.0f, u1, u2, 1.0f};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            const Rect q{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // When the corners use up the whole width or height, as in a circle, the middle strips
            // have no size and are left out.
            if (q.w <= 0.0f || q.h <= 0.0f) continue;
            list_->addImage(q, tex, Rect{us[i], us[j], us[i + 1] - us[i], us[j + 1] - us[j]}, col);
        }
}

void UiPainter::roundedRect(Rect r, float radiusPx, Color c) {
    if (clippedAway() || r.w <= 0 || r.h <= 0) return;
    // A corner can't exceed half the shorter side: radius 40 on a 100 x 30 rectangle becomes 15.
    const float corner = std::min({radiusPx, r.w * 0.5f, r.h * 0.5f});
    // Passes on the untinted colour, since rect() applies the tint itself; giving it `col` would
    // tint twice.
    if (corner < 0.75f) return rect(r, c);
    const Color col = apply(c);
    if (col.a <= 0.0f) return;
    // The mask has a whole radius and is scaled to the exact corner, so 12.4 uses mask 12. Corners
    // beyond kMaxRadius stretch the largest mask.
    const int texRadius = std::clamp(static_cast<int>(std::lround(corner)), 1, ShapeCache::kMaxRadius);
    nineSlice(r, shapes_->roundedMask(texRadius), static_cast<float>(texRadius), corner, col);
}

void UiPainter::roundedRectOutlined(Rect r, float radiusPx, Color fill, float width, Color outline) {
    // The outline is a larger shape laid under the fill, not a ring, so it shows through a
    // translucent fill. Adding the width to the radius keeps the two curves concentric.
    if (width > 0.0f && outline.a > 0.0f)
        roundedRect({r.x - width, r.y - width, r.w + 2 * width, r.h + 2 * width}, radiusPx + width, outline);
    roundedRect(r, radiusPx, fill);
}

void UiPainter::shadow(Rect r, float radiusPx, float blurPx, Color c) {
    if (clippedAway() || r.w <= 0 || r.h <= 0) return;
    const Color col = apply(c);
    if (col.a <= 0.0f) return;
    const float radius = std::min({radiusPx, r.w * 0.5f, r.h * 0.5f});
    const int rt = std::clamp(static_cast<int>(std::lround(radius)), 0, ShapeCache::kMaxRadius);
    const int bt = std::clamp(static_cast<int>(std::lround(blurPx)), 1, ShapeCache::kMaxRadius);
    const float b = static_cast<float>(bt);
    // The quad grows by the blur on each side to hold the fade. A 100 x 40 rectangle with radius
    // 10 and blur 8 gives 116 x 56 with corners of 18.
    const Rect outer{r.x - b, r.y - b, r.w + 2 * b, r.h + 2 * b};
    const float corner = std::min({static_cast<float>(rt) + b, outer.w * 0.5f, outer.h * 0.5f});
    nineSlice(outer, shapes_->shadowMask(rt, bt), static_cast<float>(rt + bt), corner, col);
}

void UiPainter::circle(Vec2 centre, float radius, Color c) {
    roundedRect({centre.x - radius, centre.y - radius, 2 * radius, 2 * radius}, radius, c);
}

void UiPainter::view(Rect r, const RenderTexture& v, Color tint) {
    if (clippedAway() || r.w <= 0 || r.h <= 0) return;
    const Color col = apply(tint);
    if (col.a <= 0.0f) return;
    list_->addView(r, v, {0, 0, 1, 1}, col);
}

void UiPainter::image(Rect r, const eng::Image& img, Rect uv, Color tint) {
    if (clippedAway() || r.w <= 0 || r.h <= 0) return;
    const Color col = apply(tint);
    if (col.a <= 0.0f) return;
    list_->addImage(r, img, uv, col);
}

}  // namespace eng::ui
