#pragma once
// The placement record of a UI element: a rectangle set by anchors inside
// the parent's rectangle (anchorMin/anchorMax, 0..1 of the parent), a pivot
// (0..1 of the element itself), the anchored position (the pivot's offset
// from its anchor point) and the size delta (the size beyond the anchors'
// span; with both anchors at one point it is simply the size).
//
// Everything is in canvas units: the canvas scales units to screen pixels
// (Canvas::scaleFactor). The parent rectangle is that of the nearest
// ancestor with a RectLayout below the canvas, or the whole canvas. Screen
// positions are pixels with the origin bottom-left and y up.
//
// An element without a Canvas above it lays out against the screen at
// scale 1. Rotation and scale of elements are not supported.
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace eng::ui {

class Canvas;

class RectLayout final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};

    // The rectangle in canvas units (origin: the canvas's bottom-left corner).
    Rect canvasRect() const;
    // The rectangle in screen pixels.
    Rect screenRect() const;
    Vec2 size() const;  // canvas units
    // The pivot in screen pixels: the element's world position.
    Vec2 worldPosition() const;
    // A screen point in the element's local space: canvas units relative to
    // the pivot. localToWorld is its inverse.
    Vec2 worldToLocal(Vec2 screenPoint) const;
    Vec2 localToWorld(Vec2 localPoint) const;
    bool containsScreenPoint(Vec2 screenPoint) const;

    Canvas* canvas() const;     // the nearest canvas above (or on) this object
    float scaleFactor() const;  // canvas units to pixels

    // Helpers for building layouts.
    // Anchor and pivot at `anchor` (e.g. {0.5, 1} = top centre), placed at
    // `position` from it, with a fixed size.
    void place(Vec2 anchor, Vec2 position, Vec2 size);
    // Fills the parent, inset by the given margins.
    void stretch(float left = 0.0f, float bottom = 0.0f, float right = 0.0f, float top = 0.0f);

private:
    Rect parentCanvasRect() const;
};

}  // namespace eng::ui
