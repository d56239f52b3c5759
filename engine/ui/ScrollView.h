#pragma once
// A scroll view: its own rectangle is the viewport, clipping what is drawn
// below it; `content` (a RectLayout below it, usually its child) moves
// inside. Dragging moves the content (horizontally, and vertically when
// `vertical` is set), kept so that it never leaves a gap at either end;
// content smaller than the viewport stays at the start. After a release the
// content coasts and slows down (inertia, decelerationRate per second),
// using real time so it works while the game is paused.
//
// The normalised position runs from 0 (content's left edge at the
// viewport's left) to 1 (right edge at the viewport's right); setting it
// moves the content at once and stops any coasting. A press on a button
// inside the content that turns into a drag is handed to the scroll view
// (the button then does not click).
#include "engine/core/Handle.h"
#include "engine/ui/UiElement.h"

namespace eng::ui {

class ScrollView : public UiElement {
public:
    Handle<RectLayout> content;
    bool horizontal = true;
    bool vertical = false;
    bool inertia = true;
    float decelerationRate = 0.135f;
    Color background{0, 0, 0, 0};

    float horizontalNormalizedPosition() const;
    void setHorizontalNormalizedPosition(float t);
    float verticalNormalizedPosition() const;  // 0 bottom, 1 top
    void setVerticalNormalizedPosition(float t);
    Vec2 velocity() const { return velocity_; }  // canvas units per second
    void stopMovement() { velocity_ = Vec2(0.0f); }
    bool dragging() const { return dragging_; }

    void draw(UiPainter& painter) override;
    bool consumesDrag() const override { return true; }
    bool clipsChildren() const override { return true; }
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onLateTick() override;

private:
    // Moves the content by `units` (canvas units), then keeps it in bounds;
    // returns the movement that was actually made.
    Vec2 moveContent(Vec2 units);
    float normalized(int axis) const;
    void setNormalized(int axis, float t);

    Vec2 velocity_{0.0f};
    Vec2 frameMovement_{0.0f};
    bool dragging_ = false;
    int dragPointer_ = -100;
};

}  // namespace eng::ui
