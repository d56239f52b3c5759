#pragma once
// What a pointer moment (pressed down, released, dragged) tells a component.
// Positions are screen pixels, origin at the bottom-left corner, y up: an
// upward drag has a positive delta.y. The mouse is pointer -1
// (InputSystem::kMousePointer); fingers are 0, 1, ...
#include "engine/math/Types.h"

namespace eng {

struct PointerEvent {
    int pointerId = -1;
    Vec2 position{0.0f};       // where the pointer is now
    Vec2 delta{0.0f};          // drag: movement since the previous drag event (the first: since the press)
    Vec2 pressPosition{0.0f};  // where the pointer went down
    // False once the press can no longer be a click: a scroll view took the
    // drag over, or the pointer was cancelled (focus lost).
    bool eligibleForClick = true;
    // Release only: the pointer is over the element it was pressed on.
    bool releasedOverPressed = false;
};

}  // namespace eng
