/*
 * Breaks each shape into axis-aligned rectangles and sends them to the painter, keeping no state
 * between calls. An arrow head is reduced to three corners and filled by the triangle routine, one
 * row at a time; a stroke is stepped along its longer axis on its own.
 */
#include "play/HudShapes.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiPainter.h"

namespace play {

void HudShapes::triangle(eng::ui::UiPainter& painter, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Color color) {
    const float top = std::max({a.y, b.y, c.y});
    const float bottom = std::min({a.y, b.y, c.y});
    const eng::Vec2 corners[3] = {a, b, c};
    for (float y = std::floor(bottom); y < top; y += 1.0f) {
        // Rows are sampled at their centre. For corners (0,0), (4,0), (0,4) the row at y = 0 is
        // cut at x = 0 and x = 3.5, so it is 3.5 wide.
        const float mid = y + 0.5f;
        float left = 1e30f, right = -1e30f;
        for (int i = 0; i < 3; ++i) {
            const eng::Vec2 p = corners[i], q = corners[(i + 1) % 3];
            // Skipping edges with both ends on one side also drops horizontal ones, so the
            // division below never has a zero divisor.
            if ((p.y <= mid) == (q.y <= mid)) continue;  // the edge does not cross this row
            const float x = p.x + (mid - p.y) / (q.y - p.y) * (q.x - p.x);
            left = std::min(left, x);
            right = std::max(right, x);
        }
        if (right > left) painter.rect({left, y, right - left, 1.0f}, color);
    }
}

void HudShapes::arrowHead(eng::ui::UiPainter& painter, eng::Vec2 tip, float angle, float size, eng::Color color) {
    const eng::Vec2 along{std::cos(angle), std::sin(angle)};
    const eng::Vec2 across{-along.y, along.x};
    const eng::Vec2 back = tip - along * size;
    // The back is 1.24 times as wide as the head is long: size 10 gives 12.4 across.
    triangle(painter, tip, back + across * (size * 0.62f), back - across * (size * 0.62f), color);
}

void HudShapes::stroke(eng::ui::UiPainter& painter, eng::Vec2 from, eng::Vec2 to, float width, eng::Color color) {
    // One rectangle per 2-pixel step along the longer axis: no overlaps, so a
    // see-through colour stays even.
    const eng::Vec2 d = to - from;
    const float w = std::max(width, 1.0f);
    const bool wide = std::fabs(d.x) >= std::fabs(d.y);
    const float span = wide ? std::fabs(d.x) : std::fabs(d.y);
    // A span of 10 gives 5 steps of 2 pixels, centred 1, 3, 5, 7 and 9 along. The minimum of one
    // step keeps the divisions valid for a very short stroke.
    const int steps = std::max(1, static_cast<int>(span / 2.0f));
    for (int i = 0; i < steps; ++i) {
        const eng::Vec2 p = from + d * ((static_cast<float>(i) + 0.5f) / static_cast<float>(steps));
        const float step = span / static_cast<float>(steps);
        if (wide) painter.rect({p.x - step * 0.5f, p.y - w * 0.5f, step, w}, color);
        else painter.rect({p.x - w * 0.5f, p.y - step * 0.5f, w, step}, color);
    }
}

}  // namespace play
