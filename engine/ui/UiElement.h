#pragma once
// The base of every UI widget: it lives on a scene object with a RectLayout
// below a Canvas, draws itself into the UI's draw list and says whether it
// takes pointers. The UI system walks each canvas's tree depth first
// (parents before children, siblings in order), drawing in that order, and
// hands a pointer to the last-drawn element under it whose raycastTarget is
// set, i.e. the topmost one. Every live component on that element's object
// then gets the pointer moment, not only the widget.
#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace eng::ui {

class RectLayout;
class UiPainter;
class UiSystem;

// A colour multiplier and a saturation that a widget applies to itself and
// everything drawn below it (buttons use it for hover, press and disabled).
struct UiTint {
    Color multiply{1, 1, 1, 1};
    float saturation = 1.0f;
};

class UiElement : public Component {
public:
    bool raycastTarget = true;

    RectLayout* layout() const;
    Rect screenRect() const;  // empty when there is no RectLayout
    // A screen point in laid-out pixels, undoing the element's render
    // transform (identity without a RectLayout); false when it is squashed flat.
    bool toLayout(Vec2 screenPoint, Vec2& layoutPoint) const;
    UiSystem* ui() const;     // null when the engine has no UI system

    virtual void draw(UiPainter& /*painter*/) {}
    // Whether a screen point hits the element (default: its rectangle).
    virtual bool hitTest(Vec2 screenPoint) const;
    // Elements that handle drags themselves (sliders, joysticks, scroll
    // views) keep them; a press on anything else inside a scroll view hands
    // the drag to the scroll view once it moves past the drag threshold.
    virtual bool consumesDrag() const { return false; }
    // Children are clipped to this element's rectangle (scroll views).
    virtual bool clipsChildren() const { return false; }
    virtual UiTint subtreeTint() const { return {}; }
};

}  // namespace eng::ui
