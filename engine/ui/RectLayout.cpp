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

Vec2 RectLayout::worldPosition() const {
    const Rect r = canvasRect();
    return (Vec2{r.x, r.y} + Vec2{r.w, r.h} * pivot) * scaleFactor();
}

Vec2 RectLayout::worldToLocal(Vec2 screenPoint) const {
    return (screenPoint - worldPosition()) / scaleFactor();
}

Vec2 RectLayout::localToWorld(Vec2 localPoint) const { return worldPosition() + localPoint * scaleFactor(); }

bool RectLayout::containsScreenPoint(Vec2 p) const { return screenRect().contains(p.x, p.y); }

void RectLayout::place(Vec2 anchor, Vec2 position, Vec2 size) {
    anchorMin = anchorMax = pivot = anchor;
    anchoredPosition = position;
    sizeDelta = size;
}

void RectLayout::stretch(float left, float bottom, float right, float top) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    sizeDelta = {-(left + right), -(bottom + top)};
    anchoredPosition = {(left - right) * 0.5f, (bottom - top) * 0.5f};
}

}  // namespace eng::ui
