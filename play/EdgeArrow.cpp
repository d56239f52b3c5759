/*
 * The late tick projects the next ring into screen pixels, place turns that point into a tip
 * position and an angle, and draw paints from the stored result. place follows a line from the
 * screen's centre toward the target until it meets an inset rectangle. The stored result is
 * cleared at the start of each tick, so a missing target or camera hides the arrow.
 */
#include "play/EdgeArrow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiPainter.h"
#include "play/HudShapes.h"
#include "play/RaceStandings.h"

namespace play {

EdgeArrow::Placement EdgeArrow::place(eng::Vec3 point, eng::Vec2 size, float margin, float topMargin) {
    Placement p;
    if (size.x <= 0.0f || size.y <= 0.0f) return p;
    const bool inFront = point.z > 0.0f;
    if (inFront && point.x >= 0.0f && point.x <= size.x && point.y >= 0.0f && point.y <= size.y) return p;
    const eng::Vec2 centre = size * 0.5f;
    eng::Vec2 d{point.x - centre.x, point.y - centre.y};
    if (!inFront) d = -d;
    if (std::fabs(d.x) < 1e-4f && std::fabs(d.y) < 1e-4f) d = {0.0f, -1.0f};  // straight behind: point down
    if (topMargin < 0.0f) topMargin = margin;
    // The distances from the centre to the inset rectangle's sides, kept round the centre.
    const float side = std::max(centre.x - margin, 1.0f);
    const float up = std::max(centre.y - topMargin, 1.0f), down = std::max(centre.y - margin, 1.0f);
    // Each value is the multiple of d that reaches a side, and the smaller one meets the border
    // first. With a width of 1920 and a margin of 90, d = (1740, 0) gives 870 / 1740 = 0.5 and a
    // tip at x = 1830. The huge value rules out an axis along which the line does not advance.
    const float tx = std::fabs(d.x) > 1e-6f ? side / std::fabs(d.x) : 1e30f;
    const float ty = d.y > 1e-6f ? up / d.y : (d.y < -1e-6f ? down / -d.y : 1e30f);
    p.shown = true;
    p.at = centre + d * std::min(tx, ty);
    p.angle = std::atan2(d.y, d.x);
    return p;
}

void EdgeArrow::onLateTick() {
    last_ = Placement{};
    const RaceStandings* race = standings.get();
    const eng::SceneObject* target = race ? race->nextTarget() : nullptr;
    const eng::Camera* cam = camera();
    if (!target || !cam) return;
    const eng::ScreenSize& screen = engine().screen();
    // Margins and size are canvas units while the projection is in pixels; without a layout the
    // previous scale stays in use.
    if (const eng::ui::RectLayout* r = layout()) scale_ = r->scaleFactor();
    const eng::Vec3 point = cam->worldToScreenPoint(target->placement().position(), screen);
    last_ = place(point, {static_cast<float>(screen.width), static_cast<float>(screen.height)}, margin * scale_, topMargin * scale_);
}

void EdgeArrow::draw(eng::ui::UiPainter& painter) {
    if (!last_.shown) return;
    const float s = size * scale_;
    const eng::Vec2 along{std::cos(last_.angle), std::sin(last_.angle)};
    const eng::Vec2 disc = last_.at - along * (s * 0.55f);
    painter.circle(disc, s * 0.62f, eng::Color{0.02f, 0.04f, 0.12f, 0.55f});
    HudShapes::arrowHead(painter, last_.at + along * (s * 0.06f), last_.angle, s * 1.08f, eng::Color{1, 1, 1, 0.95f});
    HudShapes::arrowHead(painter, last_.at, last_.angle, s * 0.9f, color);
}

eng::Camera* EdgeArrow::camera() {
    if (!camera_) camera_ = eng::Camera::main(engine());
    return camera_.get();
}

}  // namespace play
