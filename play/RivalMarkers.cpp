/*
 * The late tick turns each active rival into a screen point with an opacity, and draw paints the
 * stored points as arrow heads. The list is emptied before the early returns, so losing the
 * standings or the camera leaves no stale arrows. The canvas scale is also read in the tick and
 * kept, since draw needs it to turn the size into pixels.
 */
#include "play/RivalMarkers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiPainter.h"
#include "play/HudShapes.h"
#include "play/RaceStandings.h"

namespace play {

namespace {
constexpr float kAbovePlane = 3.0f;  // world units over the plane's origin
constexpr float kHalfPi = 1.5707963f;
}  // namespace

// A smooth curve, flat at both ends, so a marker does not pop at either limit. With limits 120 and
// 1600, distance 490 gives t = 0.25 and opacity of about 0.84. If the far limit is not above the
// near one, this becomes a step at the near limit and the division is never reached.
float RivalMarkers::fade(float distance, float nearDistance, float farDistance) {
    if (distance <= nearDistance) return 1.0f;
    if (distance >= farDistance || farDistance <= nearDistance) return 0.0f;
    const float t = (distance - nearDistance) / (farDistance - nearDistance);
    return 1.0f - t * t * (3.0f - 2.0f * t);
}

void RivalMarkers::onLateTick() {
    markers_.clear();
    const RaceStandings* race = standings.get();
    const eng::Camera* cam = camera();
    if (!race || !cam) return;
    if (const eng::ui::RectLayout* r = layout()) scale_ = r->scaleFactor();
    const eng::ScreenSize& screen = engine().screen();
    const eng::Vec3 eye = cam->placement().position();
    for (const auto& handle : race->rivals()) {
        const eng::SceneObject* plane = handle.get();
        if (!plane || !plane->activeInHierarchy()) continue;
        const eng::Vec3 at = plane->placement().position() + eng::Vec3(0.0f, kAbovePlane, 0.0f);
        const float alpha = fade(eng::magnitude(at - eye), nearDistance, farDistance);
        const eng::Vec3 p = cam->worldToScreenPoint(at, screen);
        // The depth has to be checked as well: a point behind the camera can still give an x and y
        // that lie on the screen.
        if (alpha <= 0.0f || p.z <= 0.0f) continue;
        markers_.push_back({{p.x, p.y}, alpha});
    }
}

void RivalMarkers::draw(eng::ui::UiPainter& painter) {
    const float s = size * scale_;
    for (const Marker& m : markers_) {
        const eng::Vec2 tip{m.at.x, m.at.y + s * 0.4f};
        // The white head is a fifth larger and is painted first, so the coloured head over it
        // keeps a pale rim.
        HudShapes::arrowHead(painter, tip + eng::Vec2(0.0f, -s * 0.12f), -kHalfPi, s * 1.2f, eng::Color{1, 1, 1, 0.9f * m.alpha});
        HudShapes::arrowHead(painter, tip, -kHalfPi, s, eng::Color{color.r, color.g, color.b, color.a * m.alpha});
    }
}

eng::Camera* RivalMarkers::camera() {
    if (!camera_) camera_ = eng::Camera::main(engine());
    return camera_.get();
}

}  // namespace play
