/*
 * Slides a content rectangle inside a viewport by editing its anchoredPosition. Drags and coasting
 * both go through moveContent(), which keeps the content in bounds and reports the distance really
 * covered. onDrag() adds that distance to frameMovement_; onLateTick() turns the sum into a
 * smoothed velocity_ while dragging, and after the release spends velocity_ on further moves until
 * it fades or meets an end.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiPainter.h"

namespace eng::ui {

namespace {
float lo(const Rect& r, int axis) { return axis == 0 ? r.x : r.y; }
float len(const Rect& r, int axis) { return axis == 0 ? r.w : r.h; }
}  // namespace

// The move is applied first and the resulting rectangle measured, so the bounds hold for whatever
// anchors and pivot the content has. With a viewport 0..300 and content 1000 wide starting at
// -650, a move of -100 reaches -750, is shifted back by 50 and returns -50.
Vec2 ScrollView::moveContent(Vec2 units) {
    RectLayout* c = content.get();
    RectLayout* view = layout();
    if (!c || !view) return Vec2(0.0f);
    if (!horizontal) units.x = 0;
    if (!vertical) units.y = 0;
    const Vec2 before = c->anchoredPosition;
    c->anchoredPosition += units;
    const Rect v = view->canvasRect();
    for (int axis = 0; axis < 2; ++axis) {
        if ((axis == 0 && !horizontal) || (axis == 1 && !vertical)) continue;
        const Rect cr = c->canvasRect();
        float shift = 0.0f;
        const float spare = len(cr, axis) - len(v, axis);
        if (spare <= 0.0f) {
            // Smaller than the viewport: horizontal content sits at the left,
            // vertical content at the top.
            shift = axis == 0 ? lo(v, 0) - lo(cr, 0) : (lo(v, 1) + len(v, 1)) - (lo(cr, 1) + len(cr, 1));
        } else if (lo(cr, axis) > lo(v, axis)) {
            shift = lo(v, axis) - lo(cr, axis);
        } else if (lo(cr, axis) + len(cr, axis) < lo(v, axis) + len(v, axis)) {
            shift = (lo(v, axis) + len(v, axis)) - (lo(cr, axis) + len(cr, axis));
        }
        if (axis == 0) c->anchoredPosition.x += shift;
        else c->anchoredPosition.y += shift;
    }
    return c->anchoredPosition - before;
}

float ScrollView::normalized(int axis) const {
    const RectLayout* c = content.get();
    const RectLayout* view = layout();
    if (!c || !view) return 0.0f;
    const Rect v = view->canvasRect(), cr = c->canvasRect();
    const float spare = len(cr, axis) - len(v, axis);
    if (spare <= 0.0f) return 0.0f;
    // Content 1000 wide in a viewport of 300 has 700 to spare, so a start 350 left of the
    // viewport's reads 0.5.
    return std::clamp((lo(v, axis) - lo(cr, axis)) / spare, 0.0f, 1.0f);
}

void ScrollView::setNormalized(int axis, float t) {
    RectLayout* c = content.get();
    const RectLayout* view = layout();
    if (!c || !view) return;
    // NaN is caught first because std::clamp would let it through into anchoredPosition.
    t = std::isnan(t) ? 0.0f : std::clamp(t, 0.0f, 1.0f);
    const Rect v = view->canvasRect(), cr = c->canvasRect();
    const float spare = std::max(0.0f, len(cr, axis) - len(v, axis));
    const float target = lo(v, axis) - t * spare;  // wanted content start
    if (axis == 0) c->anchoredPosition.x += target - lo(cr, 0);
    else c->anchoredPosition.y += target - lo(cr, 1);
    velocity_ = Vec2(0.0f);
}

float ScrollView::horizontalNormalizedPosition() const { return normalized(0); }
void ScrollView::setHorizontalNormalizedPosition(float t) { setNormalized(0, t); }
float ScrollView::verticalNormalizedPosition() const { return normalized(1); }
void ScrollView::setVerticalNormalizedPosition(float t) { setNormalized(1, t); }

void ScrollView::onPointerDown(const PointerEvent& e) {
    velocity_ = Vec2(0.0f);
    dragPointer_ = e.pointerId;
}

void ScrollView::onDrag(const PointerEvent& e) {
    // A drag handed over from a button may start with no press seen here, so the first drag event
    // claims the pointer too.
    if (!dragging_) {
        dragging_ = true;
        dragPointer_ = e.pointerId;
        velocity_ = Vec2(0.0f);
    }
    if (e.pointerId != dragPointer_) return;
    const RectLayout* view = layout();
    const float scale = view ? view->scaleFactor() : 1.0f;
    // A scaled or turned view moves its content by what the finger moved in its own frame.
    Vec2 delta = e.delta;
    Transform2D inverse;
    if (view && view->renderTransform().inverse(inverse))
        delta = {inverse.xx * delta.x + inverse.yx * delta.y, inverse.xy * delta.x + inverse.yy * delta.y};
    // Summed because several drag events can fall between two ticks. Counting the real movement
    // means that pulling against an end builds up no speed.
    frameMovement_ += moveContent(delta / scale);
}

void ScrollView::onPointerUp(const PointerEvent& e) {
    if (e.pointerId != dragPointer_) return;
    dragging_ = false;
    dragPointer_ = -100;
    if (!inertia) velocity_ = Vec2(0.0f);
}

void ScrollView::onLateTick() {
    const float dt = time().unscaledDeltaTime();
    if (dt <= 0.0f) return;
    if (dragging_) {
        const Vec2 v = frameMovement_ / dt;
        // A tick of 0.02 s closes a fifth of the gap: from rest, a steady 500 units per second
        // gives 100, then 180. Ticks without movement pull the speed down, so holding still before
        // the release weakens the coast.
        velocity_ += (v - velocity_) * std::min(1.0f, dt * 10.0f);
        frameMovement_ = Vec2(0.0f);
        return;
    }
    frameMovement_ = Vec2(0.0f);
    if (!inertia || (std::fabs(velocity_.x) < 1.0f && std::fabs(velocity_.y) < 1.0f)) {
        velocity_ = Vec2(0.0f);
        return;
    }
    // Raising to the power dt makes the decay independent of tick length: at 0.135, a speed of
    // 1000 falls to 135 after one second however that second is divided.
    velocity_ *= std::pow(decelerationRate, dt);
    const Vec2 wanted = velocity_ * dt;
    const Vec2 moved = moveContent(wanted);
    if (std::fabs(moved.x - wanted.x) > 1e-3f) velocity_.x = 0;  // ran into an end
    if (std::fabs(moved.y - wanted.y) > 1e-3f) velocity_.y = 0;
}

void ScrollView::draw(UiPainter& p) {
    if (background.a > 0) p.rect(screenRect(), background);
}

}  // namespace eng::ui
