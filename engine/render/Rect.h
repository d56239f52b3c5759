#pragma once
// An axis-aligned rectangle in screen pixels or canvas units (origin
// bottom-left, y up).

namespace eng {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;  // x, y: bottom-left corner
    bool contains(float px, float py) const { return px >= x && px <= x + w && py >= y && py <= y + h; }
};

}  // namespace eng
