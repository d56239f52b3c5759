/*
 * Works out where an element lies by walking up its parents, afresh on each call, so a changed
 * anchor or scale counts at the next query. Layout runs from parentCanvasRect() through
 * canvasRect() to screenRect(), an element asking its parent first. Render transforms form a
 * second chain, joined in renderTransform(). Point conversions combine both: they compute in
 * laid-out pixels and cross to or from drawn pixels through that transform or its inverse.
 */
#include "engine/ui/RectLayout.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExactComponent.h"

namespace eng::ui {

Canvas* RectLayout::canvas() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (Canvas* c = exactComponent<Canvas>(*o)) return c;
    return nullptr;
}

float RectLayout::scaleFactor() const {
    const Canvas* c = canvas();
    return c ? c->scaleFactor() : 1.0f;
}

Rect RectLayout::parentCanvasRect() const {
    if (const Canvas* c = exactComponent<Canvas>(object())) {
        const Vec2 s = c->sizeInUnits();
        return {0, 0, s.x, s.y};
    }
    // Objects with neither component are skipped; the nearest one with either decides. Calling
    // canvasRect() on it recurses upwards, so the cost grows with nesting depth.
    for (const SceneObject* p = object().parent(); p; p = p->parent()) {
        if (const Canvas* c = exactComponent<Canvas>(*p)) {
            const Vec2 s = c->sizeInUnits();
            return {0, 0, s.x, s.y};
        }
        if (const RectLayout* r = exactComponent<RectLayout>(*p)) return r->canvasRect();
    }
    const ScreenSize& screen = engine().screen();
    return {0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

Rect RectLayout::canvasRect() const {
    if (const Canvas* c = exactComponent<Canvas>(object())) {
        const Vec2 s = c->sizeInUnits();
        return {0, 0, s.x, s.y};
    }
    const Rect parent = parentCanvasRect();
    const Vec2 pmin{parent.x, parent.y};
    const Vec2 psize{parent.w, parent.h};
    const Vec2 aMin = pmin + psize * anchorMin;
    const Vec2 aMax = pmin + psize * anchorMax;
    const Vec2 size = (aMax - aMin) + sizeDelta;
    // The pivot picks both the reference point between the anchors and the point of the element
    // put there. With a parent 800 wide, anchors 0 and 1, sizeDelta -40 and pivot 0.5, the width
    // is 760, the pivot lands at 400 and the left edge at 20.
    const Vec2 pivotPos = aMin + (aMax - aMin) * pivot + anchoredPosition;
    const Vec2 min = pivotPos - size * pivot;
    return {min.x, min.y, size.x, size.y};
}

Rect RectLayout::screenRect() const {
    const Rect r = canvasRect();
    const float s = scaleFactor();
    return {r.x * s, r.y * s, r.w * s, r.h * s};
}

Vec2 RectLayout::size() const {
    const Rect r = canvasRect();
    return {r.w, r.h};
}

Transform2D RectLayout::localTransform() const {
    if (scale == Vec2{1.0f, 1.0f} && rotation == 0.0f && offset == Vec2{0.0f, 0.0f}) return {};
    const Rect r = canvasRect();
    const float s = scaleFactor();
    const Vec2 p = (Vec2{r.x, r.y} + Vec2{r.w, r.h} * pivot) * s;
    return Transform2D::about(p.x, p.y, scale.x, scale.y, rotation, offset.x * s, offset.y * s);
}

Transform2D RectLayout::renderTransform() const {
    Transform2D t = localTransform();
    if (exactComponent<Canvas>(object())) return t;
    for (const SceneObject* o = object().parent(); o; o = o->parent()) {
        if (const RectLayout* r = exactComponent<RectLayout>(*o)) t = r->localTransform() * t;
        // The break comes after the multiplication, so a transform on the canvas object itself
        // counts while nothing above it does.
        if (exactComponent<Canvas>(*o)) break;
    }
    return t;
}

Rect RectLayout::screenBounds() const { return renderTransform().bounds(screenRect()); }

bool RectLayout::screenToLayout(Vec2 screenPoint, Vec2& layoutPoint) const {
    Transform2D inverse;
    if (!renderTransform().inverse(inverse)) return false;
    inverse.apply(screenPoint.x, screenPoint.y, layoutPoint.x, layoutPoint.y);
    return true;
}

Vec2 RectLayout::worldPosition() const {
    const Rect r = canvasRect();
    const Vec2 p = (Vec2{r.x, r.y} + Vec2{r.w, r.h} * pivot) * scaleFactor();
    Vec2 out;
    renderTransform().apply(p.x, p.y, out.x, out.y);
    return out;
}

Vec2 RectLayout::worldToLocal(Vec2 screenPoint) const {
    const Rect r = canvasRect();
    const float s = scaleFactor();
    const Vec2 pivotPx = (Vec2{r.x, r.y} + Vec2{r.w, r.h} * pivot) * s;
    Vec2 laid = screenPoint;
    // A squashed element has no inverse, so the answer is (0, 0), which a caller can't tell from a
    // point right on the pivot.
    if (!screenToLayout(screenPoint, laid)) return Vec2{0.0f};
    return (laid - pivotPx) / s;
}

Vec2 RectLayout::localToWorld(Vec2 localPoint) const {
    const Rect r = canvasRect();
    const float s = scaleFactor();
    const Vec2 laid = (Vec2{r.x, r.y} + Vec2{r.w, r.h} * pivot) * s + localPoint * s;
    Vec2 out;
    renderTransform().apply(laid.x, laid.y, out.x, out.y);
    return out;
}

bool RectLayout::containsScreenPoint(Vec2 p) const {
    Vec2 laid;
    return screenToLayout(p, laid) && screenRect().contains(laid.x, laid.y);
}

void RectLayout::place(Vec2 anchor, Vec2 position, Vec2 size) {
    // With both anchors at one point their span is zero, so sizeDelta alone gives the size.
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectLayout::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    // For margins left 10 and right 30 in a parent 800 wide, the width is 760 and the centre moves
    // by -10 to 390, giving edges at 10 and 770.
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

}  // namespace eng::ui
