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
// scale 1.
//
// Scale, rotation and offset are a render transform applied after layout:
// they change where the element and everything below it are drawn and where
// pointers hit them, never the laid-out rectangles (screenRect and
// canvasRect stay as laid out, children lay out against the unscaled parent,
// text does not re-wrap while a panel scales). The element is scaled, then
// rotated (degrees, counter-clockwise) about its pivot, then moved by
// `offset`; its transform composes with those of the RectLayouts above it up
// to its canvas. Clip rectangles stay axis-aligned: a scroll view (or a
// slider's fill) under a rotation clips to the bounds of its turned rectangle.
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Transform2D.h"

namespace eng::ui {

class Canvas;

class RectLayout final : public Component {
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0.0f, 0.0f};
    Vec2 sizeDelta{100.0f, 100.0f};
    Vec2 scale{1.0f, 1.0f};
    float rotation = 0.0f;     // degrees, counter-clockwise, about the pivot
    Vec2 offset{0.0f, 0.0f};   // canvas units: a move that leaves the layout alone (slides, shakes)

    // The rectangle in canvas units (origin: the canvas's bottom-left corner).
    Rect canvasRect() const;
    // The rectangle in screen pixels, as laid out (before any transform).
    Rect screenRect() const;
    // This element's own transform in screen pixels (about its laid-out pivot).
    Transform2D localTransform() const;
    // Laid-out screen pixels to where they are drawn: this element's
    // transform after those of its ancestors up to the canvas.
    Transform2D renderTransform() const;
    // The axis-aligned screen bounds of the drawn (transformed) rectangle.
    Rect screenBounds() const;
    // A screen point back in laid-out screen pixels (where the element's own
    // drawing code computes); false when a zero scale squashes the element.
    bool screenToLayout(Vec2 screenPoint, Vec2& layoutPoint) const;
    Vec2 size() const;  // canvas units
    // The pivot in screen pixels, where it is drawn: the element's world position.
    Vec2 worldPosition() const;
    // A screen point in the element's local space: canvas units relative to
    // the pivot, in the element's scaled and rotated frame. localToWorld is
    // its inverse.
    Vec2 worldToLocal(Vec2 screenPoint) const;
    Vec2 localToWorld(Vec2 localPoint) const;
    // Whether a screen point lies in the drawn (transformed) rectangle.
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
