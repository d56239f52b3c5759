#pragma once
// While the pilot is on foot, a bobbing arrow and a caption over the parked
// plane, so a first-time player sees where to walk; with the plane out of
// view (or behind the camera) the arrow waits at the screen's edge pointing
// toward it. It goes once the pilot has boarded (the plane's controls are
// on) and after the run. Drawn over a full-screen element; the caption is a
// child label that follows the arrow.
#include "engine/core/Handle.h"
#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UiElement.h"

namespace eng::ui {
class Text;
}

namespace eng {
class Camera;
}

namespace play {

class PlaneMarker : public eng::ui::UiElement {
public:
    eng::Handle<eng::ui::Text> caption;
    float height = 4.5f;  // world units over the plane's origin
    float size = 48.0f;   // canvas units
    float bob = 12.0f;    // canvas units
    eng::Color color{1.0f, 0.85f, 0.1f, 1.0f};

    PlaneMarker() { raycastTarget = false; }

    bool shown() const { return shown_; }

    void onLateTick() override;
    void onDisable() override { shown_ = false; }
    void draw(eng::ui::UiPainter& painter) override;

private:
    // Looked up once (the look-up walks the scene), again only if it goes.
    eng::Camera* camera();
    eng::Handle<eng::Camera> camera_;
    bool shown_ = false;
    bool atEdge_ = false;
    float angle_ = 0.0f;
    eng::Vec2 at_{0.0f};
    float scale_ = 1.0f;
    float phase_ = 0.0f;
};

}  // namespace play
