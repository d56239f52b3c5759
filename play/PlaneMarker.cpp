/*
 * The late tick decides whether the marker shows and where, and draw only paints that stored
 * result. Positions in at_ are screen pixels, while size and bob are canvas units: they are
 * multiplied by scale_ for drawing, and pixels are divided by it to place the caption.
 */
#include "play/PlaneMarker.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiPainter.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "play/GameManager.h"
#include "play/EdgeArrow.h"
#include "play/HudShapes.h"

namespace play {

namespace {
constexpr float kHalfPi = 1.5707963f;
}

void PlaneMarker::onLateTick() {
    // Real time: the marker bobs on the tap screen's frozen time as well.
    phase_ += time().unscaledDeltaTime() * 3.0f;
    // Hidden unless every condition below holds, so a missing manager, plane, controls or camera
    // hides it for this frame.
    shown_ = false;
    const GameManager* gm = GameManager::instance.get();
    const eng::SceneObject* plane = gm ? gm->PlaneObject.get() : nullptr;
    const auto* controls = plane ? plane->getComponent<flight::AeroplaneUserControl4Axis>() : nullptr;
    const eng::Camera* cam = camera();
    if (gm && gm->GameStatus && plane && plane->activeInHierarchy() && controls && !controls->CanControl && cam) {
        const eng::ScreenSize& screen = engine().screen();
        if (const eng::ui::RectLayout* r = layout()) scale_ = r->scaleFactor();
        const eng::Vec3 p = cam->worldToScreenPoint(plane->placement().position() + eng::Vec3(0.0f, height, 0.0f), screen);
        // The sine is shifted to run from 0 to 1, so the marker rises up to bob units and never
        // dips below its base point.
        const float lift = (0.5f + 0.5f * std::sin(phase_)) * bob * scale_;
        // The point tested lies one arrow length above the tip, at the arrow's back. The margin is
        // 105.6 pixels for size 48 at scale 1.
        const EdgeArrow::Placement edge = EdgeArrow::place(
            {p.x, p.y + lift + size * scale_, p.z}, {static_cast<float>(screen.width), static_cast<float>(screen.height)},
            size * 2.2f * scale_);
        shown_ = true;
        atEdge_ = edge.shown;
        if (atEdge_) {
            angle_ = edge.angle;
            at_ = edge.at;
        } else {
            at_ = {p.x, p.y + lift};
        }
    }
    if (eng::ui::Text* text = caption.get()) {
        if (text->object().activeSelf() != shown_) text->object().setActive(shown_);
        // At the edge the caption moves back against the arrow's direction, toward the screen's
        // inside. Over the plane it sits 1.1 sizes above the tip, 52.8 units by default, just
        // clear of the arrow's back. The scale test guards the divisions.
        if (eng::ui::RectLayout* r = text->layout(); r && shown_ && scale_ > 0.0f)
            r->anchoredPosition = atEdge_ ? eng::Vec2(at_.x / scale_ - std::cos(angle_) * size * 2.6f,
                                                      at_.y / scale_ - std::sin(angle_) * size * 1.6f)
                                          : eng::Vec2(at_.x / scale_, at_.y / scale_ + size * 1.1f);
    }
}

void PlaneMarker::draw(eng::ui::UiPainter& painter) {
    if (!shown_) return;
    const float s = size * scale_;
    // With y up, minus a quarter turn points straight down at the plane.
    const float angle = atEdge_ ? angle_ : -kHalfPi;
    const eng::Vec2 along{std::cos(angle), std::sin(angle)};
    // The dark head is drawn first as an outline: its tip is 0.14 sizes ahead of the coloured one
    // and its back 0.11 behind.
    HudShapes::arrowHead(painter, at_ + along * (s * 0.14f), angle, s * 1.25f, eng::Color{0.05f, 0.05f, 0.1f, 0.85f});
    HudShapes::arrowHead(painter, at_, angle, s, color);
}

eng::Camera* PlaneMarker::camera() {
    if (!camera_) camera_ = eng::Camera::main(engine());
    return camera_.get();
}

}  // namespace play
