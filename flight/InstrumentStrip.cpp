/*
 * Draws a vertically wrapping texture window, or a plain coloured rectangle when there is no
 * usable texture.
 */
#include "flight/InstrumentStrip.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiPainter.h"

namespace flight {

void InstrumentStrip::draw(eng::ui::UiPainter& p) {
    const eng::Rect r = screenRect();
    if (!texture || texture->width <= 0 || texture->rgba.empty() || r.h <= 0.0f) {
        p.rect(r, color);
        return;
    }
    const float h = std::clamp(uvRect.h, 0.0001f, 1.0f);
    // Negative offsets wrap too: y -0.25 gives 0.75, so with h 0.5 the first piece covers 0.25 of
    // the texture and half the height.
    const float y0 = uvRect.y - std::floor(uvRect.y);  // 0..1
    const float firstH = std::min(h, 1.0f - y0);          // texture height before the wrap
    const float firstPx = r.h * (firstH / h);
    p.image({r.x, r.y, r.w, firstPx}, *texture, {uvRect.x, y0, uvRect.w, firstH}, color);
    if (firstH < h) p.image({r.x, r.y + firstPx, r.w, r.h - firstPx}, *texture, {uvRect.x, 0.0f, uvRect.w, h - firstH}, color);
}

}  // namespace flight
