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
#include "play/HudShapes.h"

namespace play {

namespace {
constexpr float kHalfPi = 1.5707963f;
}

void PlaneMarker::onLateTick() {
    // Real time: the marker bobs on the tap screen's frozen time as well.
    phase_ += time().unscaledDeltaTime() * 3.0f;
    shown_ = false;
    const GameManager* gm = GameManager::instance.get();
    const eng::SceneObject* plane = gm ? gm->PlaneObject.get() : nullptr;
    const auto* controls = plane ? plane->getComponent<flight::AeroplaneUserControl4Axis>() : nullptr;
    const eng::Camera* cam = camera();
    if (gm && gm->GameStatus && plane && plane->activeInHierarchy() && controls && !controls->CanControl && cam) {
        const eng::Vec3 p =
            cam->worldToScreenPoint(plane->placement().position() + eng::Vec3(0.0f, height, 0.0f), engine().screen());
        if (p.z > 0.0f) {
            shown_ = true;
            if (const eng::ui::RectLayout* r = layout()) scale_ = r->scaleFactor();
            at_ = {p.x, p.y + (0.5f + 0.5f * std::sin(phase_)) * bob * scale_};
        }
    }
    if (eng::ui::Text* text = caption.get()) {
        if (text->object().activeSelf() != shown_) text->object().setActive(shown_);
        if (eng::ui::RectLayout* r = text->layout(); r && shown_ && scale_ > 0.0f)
            r->anchoredPosition = {at_.x / scale_, at_.y / scale_ + size * 1.1f};
    }
}

void PlaneMarker::draw(eng::ui::UiPainter& painter) {
    if (!shown_) return;
    const float s = size * scale_;
    HudShapes::arrowHead(painter, at_ + eng::Vec2(0.0f, -s * 0.14f), -kHalfPi, s * 1.25f, eng::Color{0.05f, 0.05f, 0.1f, 0.85f});
    HudShapes::arrowHead(painter, at_, -kHalfPi, s, color);
}

eng::Camera* PlaneMarker::camera() {
    if (!camera_) camera_ = eng::Camera::main(engine());
    return camera_.get();
}

}  // namespace play
