#pragma once
// Shapes the UI painter has no call for, built from its axis-aligned
// rectangles: a filled triangle (one thin rectangle per pixel row), an arrow
// head turned to any angle, and a straight stroke at any angle (a run of
// small squares). Coordinates are screen pixels, y up.
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace eng::ui {
class UiPainter;
}

namespace play {

class HudShapes {
public:
    static void triangle(eng::ui::UiPainter& painter, eng::Vec2 a, eng::Vec2 b, eng::Vec2 c, eng::Color color);
    // An arrow head of `size` pixels from its back to its tip, the tip at
    // `tip`, pointing along `angle` (radians, 0 = right, counter-clockwise).
    static void arrowHead(eng::ui::UiPainter& painter, eng::Vec2 tip, float angle, float size, eng::Color color);
    static void stroke(eng::ui::UiPainter& painter, eng::Vec2 from, eng::Vec2 to, float width, eng::Color color);
};

}  // namespace play
