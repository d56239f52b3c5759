#pragma once
// An arrow at the screen's edge pointing toward the next ring while that
// ring is out of view; hidden while it is on screen. Drawn by itself over a
// full-screen element. The target comes from the race standings on the
// HUD; the view is the main camera's.
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiElement.h"

namespace eng {
class Camera;
}

namespace play {

class RaceStandings;

class EdgeArrow : public eng::ui::UiElement {
public:
    struct Placement {
        bool shown = false;
        eng::Vec2 at{0.0f};  // the arrow's tip, screen pixels
        float angle = 0.0f;  // radians, 0 = right, counter-clockwise
    };
    // Where the arrow goes for a target whose screen point (pixels, and its
    // depth in front of the camera: <= 0 behind) is `point`, on a screen of
    // `size` pixels, its tip kept `margin` pixels inside the edge
    // (`topMargin` at the top, where the instruments sit; negative: the
    // same as the others). A point behind the camera projects mirrored
    // through the centre, so its direction is turned round.
    static Placement place(eng::Vec3 point, eng::Vec2 size, float margin, float topMargin = -1.0f);

    eng::Handle<RaceStandings> standings;
    float margin = 90.0f;     // canvas units
    float topMargin = 360.0f;  // canvas units: below the top row of instruments
    float size = 70.0f;    // canvas units
    eng::Color color{1.0f, 0.2f, 0.75f, 1.0f};

    EdgeArrow() { raycastTarget = false; }

    // The placement of the last frame drawn.
    const Placement& placement() const { return last_; }

    void onLateTick() override;
    void draw(eng::ui::UiPainter& painter) override;

private:
    // Looked up once (the look-up walks the scene), again only if it goes.
    eng::Camera* camera();
    eng::Handle<eng::Camera> camera_;
    Placement last_;
    float scale_ = 1.0f;
};

}  // namespace play
