/*
 * Draws a UI image in screen pixels: shadow, then a sprite or an outlined rounded rectangle, then
 * gloss. A horizontal or vertical fill draws that whole body under a clip rectangle. A partial
 * radial fill instead computes a mask image pixel by pixel, keeps it in radial_ between draws, and
 * paints it as a picture tinted with the colour. RawImage is the plain case, a region of a texture
 * or a flat rectangle.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiPainter.h"

namespace eng::ui {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// Centres the largest rectangle of the image's shape inside r: a square image in 200x100 becomes
// 100x100, moved 50 along x.
Rect fitAspect(Rect r, const eng::Image& img) {
    if (img.width <= 0 || img.height <= 0 || r.w <= 0 || r.h <= 0) return r;
    const float aspect = static_cast<float>(img.width) / static_cast<float>(img.height);
    if (r.w / r.h > aspect) {
        const float w = r.h * aspect;
        return {r.x + (r.w - w) * 0.5f, r.y, w, r.h};
    }
    const float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) * 0.5f, r.w, h};
}

// Takes the nearest pixel, without blending: writes its colour to rgb and returns its alpha as 0
// to 1. The image must have at least one pixel; the clamps keep u or v of 1 on the last one.
float spriteAlpha(const eng::Image& img, float u, float v, std::uint8_t* rgb) {
    const int x = std::clamp(static_cast<int>(u * static_cast<float>(img.width)), 0, img.width - 1);
    const int y = std::clamp(static_cast<int>(v * static_cast<float>(img.height)), 0, img.height - 1);
    const std::size_t i = static_cast<std::size_t>((y * img.width + x) * 4);
    rgb[0] = img.rgba[i];
    rgb[1] = img.rgba[i + 1];
    rgb[2] = img.rgba[i + 2];
    return static_cast<float>(img.rgba[i + 3]) / 255.0f;
}

}  // namespace

// NaN would pass through std::clamp unchanged, so it is turned into an empty fill first.
void Image::setFillAmount(float amount) { fillAmount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

void Image::drawBody(UiPainter& p, Rect r) {
    const float s = p.scale();
    if (shadow) {
        const Rect sr{r.x + shadowOffset.x * s, r.y + shadowOffset.y * s, r.w, r.h};
        p.shadow(sr, cornerRadius * s + outlineWidth * s, shadowBlur * s, shadowColor);
    }
    if (sprite && sprite->width > 0 && !sprite->rgba.empty()) {
        // The outline is a filled rectangle under the sprite, larger by the outline width on each
        // side.
        if (outlineWidth > 0) {
            const float w = outlineWidth * s;
            p.roundedRect({r.x - w, r.y - w, r.w + 2 * w, r.h + 2 * w}, w, outlineColor);
        }
        p.image(preserveAspect ? fitAspect(r, *sprite) : r, *sprite, {0, 0, 1, 1}, color);
    } else {
        p.roundedRectOutlined(r, cornerRadius * s, color, outlineWidth * s, outlineColor);
    }
    if (gloss) {
        // For 200x50 the inset is 3: the gloss starts at 26 of the height and is 21 high, ending 3
        // short of the edge.
        const float inset = std::max(2.0f, std::min(r.w, r.h) * 0.06f);
        const Rect g{r.x + inset, r.y + r.h * 0.52f, r.w - 2 * inset, r.h * 0.48f - inset};
        p.roundedRect(g, std::max(0.0f, cornerRadius * s - inset), Color{1, 1, 1, 0.20f * color.a});
    }
}

void Image::draw(UiPainter& p) {
    const Rect r = screenRect();
    if (r.w <= 0 || r.h <= 0) return;
    switch (fillMethod) {
        case FillMethod::None: drawBody(p, r); return;
        case FillMethod::Horizontal:
        case FillMethod::Vertical: {
            if (fillAmount_ <= 0.0f) return;
            // How far shadow and outline can reach beyond r. The clip is widened by this so that
            // they are not cut off on the outer sides.
            const float margin =
                (outlineWidth + (shadow ? shadowBlur + std::fabs(shadowOffset.x) + std::fabs(shadowOffset.y) : 0.0f)) * p.scale();
            Rect clip{r.x - margin, r.y - margin, r.w + 2 * margin, r.h + 2 * margin};
            if (fillMethod == FillMethod::Horizontal) {
                const float w = r.w * fillAmount_;
                // The side where the fill ends gets no margin until the fill is full. With x =
                // 100, width 200, margin 10 and amount 0.25, the clip runs from 90 to 150, or from
                // 250 to 310 with origin 1.
                clip.w = w + (fillAmount_ >= 1.0f ? 2 * margin : margin);
                if (fillOrigin == 1) clip.x = r.x + r.w - w - (fillAmount_ >= 1.0f ? margin : 0.0f);
            } else {
                const float h = r.h * fillAmount_;
                clip.h = h + (fillAmount_ >= 1.0f ? 2 * margin : margin);
                if (fillOrigin == 1) clip.y = r.y + r.h - h - (fillAmount_ >= 1.0f ? margin : 0.0f);
            }
            p.pushClip(clip);
            // Drawn at full size, so a changing amount uncovers the picture instead of squeezing
            // it.
            drawBody(p, r);
            p.popClip();
            return;
        }
        case FillMethod::Radial360:
            if (fillAmount_ <= 0.0f) return;
            if (fillAmount_ >= 1.0f) return drawBody(p, r);
            drawRadial(p, r);
            return;
    }
}

void Image::drawRadial(UiPainter& p, Rect r) {
    const float longest = std::max(r.w, r.h);
    // Limits the mask's longer side to 256 pixels, which bounds the work per rebuild; 512x128
    // gives a 256x64 mask, stretched back over r when drawn.
    const float k = longest > 256.0f ? 256.0f / longest : 1.0f;
    const int w = std::max(1, static_cast<int>(std::lround(r.w * k)));
    const int h = std::max(1, static_cast<int>(std::lround(r.h * k)));
    // Amounts are rounded to 1/1024, so a change too small to see does not cause a rebuild.
    const int step = static_cast<int>(std::lround(fillAmount_ * 1024.0f));
    const float radius = cornerRadius * p.scale() * k;
    const eng::Image* spr = sprite && sprite->width > 0 && !sprite->rgba.empty() ? sprite.get() : nullptr;
    RadialMask& m = radial_;
    // The loop below runs for every pixel of the mask, so an earlier mask is used again while
    // these values match. The colour is not among them, as it is applied at drawing.
    if (!m.image || m.width != w || m.height != h || m.amountStep != step || m.sprite != spr ||
        (spr && m.spriteVersion != spr->version) || m.radius != radius) {
        if (!m.image) m.image = std::make_unique<eng::Image>();
        m.width = w;
        m.height = h;
        m.amountStep = step;
        m.sprite = spr;
        m.spriteVersion = spr ? spr->version : 0;
        m.radius = radius;
        eng::Image& img = *m.image;
        img.width = w;
        img.height = h;
        img.rgba.assign(static_cast<std::size_t>(w * h * 4), 255);
        ++img.version;
        const float amount = static_cast<float>(step) / 1024.0f;
        const float cx = static_cast<float>(w) * 0.5f, cy = static_cast<float>(h) * 0.5f;
        // Angle of the origin direction, measured counter-clockwise from +x.
        const float originAngle[4] = {-kTwoPi / 4, 0.0f, kTwoPi / 4, kTwoPi / 2};
        // Origins 0 to 3 point along -y, +x, +y and -x; other values are clamped into that range.
        const float start = originAngle[std::clamp(fillOrigin, 0, 3)];
        // A corner radius above half of either side would make the corners overlap.
        const float cr = std::min({radius, cx, cy});
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const float px = static_cast<float>(x) + 0.5f - cx, py = static_cast<float>(y) + 0.5f - cy;
                float a = std::atan2(py, px) - start;  // counter-clockwise from the origin
                if (fillClockwise) a = -a;
                // Two turns are added because fmod keeps the sign of its argument. From origin 2
                // going clockwise, a pixel on the +x side comes out at a quarter turn, f = 0.25,
                // and is covered once the amount passes that.
                a = std::fmod(a + 2 * kTwoPi, kTwoPi);
                const float f = a / kTwoPi;
                const float dist = std::sqrt(px * px + py * py);
                // The angle left to the fill's edge times the distance is an arc length in pixels,
                // so the edge fades over about one pixel at any radius. A pixel exactly on the
                // edge gets 0.5. The minimum distance of 1 keeps the centre from staying half
                // covered.
                float cover = std::clamp((amount - f) * kTwoPi * std::max(dist, 1.0f) + 0.5f, 0.0f, 1.0f);
                std::uint8_t rgb[3] = {255, 255, 255};
                if (spr) {
                    cover *= spriteAlpha(*spr, (static_cast<float>(x) + 0.5f) / static_cast<float>(w),
                                         (static_cast<float>(y) + 0.5f) / static_cast<float>(h), rgb);
                } else if (cr > 0.5f) {  // rounded corners
                    // How far the pixel lies beyond the centre of its corner's circle; only where
                    // both are positive can the corner cut it. With cx = 50 and cr = 10, |px| = 45
                    // gives 5.
                    const float qx = std::fabs(px) - (cx - cr), qy = std::fabs(py) - (cy - cr);
                    if (qx > 0 && qy > 0) cover *= std::clamp(cr - std::sqrt(qx * qx + qy * qy) + 0.5f, 0.0f, 1.0f);
                }
                const std::size_t i = static_cast<std::size_t>((y * w + x) * 4);
                img.rgba[i] = rgb[0];
                img.rgba[i + 1] = rgb[1];
                img.rgba[i + 2] = rgb[2];
                img.rgba[i + 3] = static_cast<std::uint8_t>(std::lround(cover * 255.0f));
            }
    }
    p.image(r, *m.image, {0, 0, 1, 1}, color);
}

// Without a usable texture the element is still drawn, as a flat rectangle in its colour.
void RawImage::draw(UiPainter& p) {
    const Rect r = screenRect();
    if (texture && texture->width > 0 && !texture->rgba.empty()) p.image(r, *texture, uvRect, color);
    else p.rect(r, color);
}

}  // namespace eng::ui
