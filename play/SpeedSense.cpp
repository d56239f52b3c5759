/*
 * The late tick turns the plane's speed into two eased shares from 0 to 1: one widens the plane's
 * cameras, the other sets the strength of the streaks that draw paints. When the plane is missing,
 * inactive or not under the player's control, the speed counts as zero, so both shares sink back
 * gradually.
 */
#include "play/SpeedSense.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Vector.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/UiPainter.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "play/GameManager.h"
#include "play/HudShapes.h"

namespace play {

namespace {
constexpr float kEase = 3.0f;  // per second
}

// From 40 to 200, a speed of 120 gives 0.5. An empty or reversed range becomes a step at `full`,
// which avoids dividing by zero.
float SpeedSense::share(float speed, float from, float full) {
    if (full <= from) return speed >= full ? 1.0f : 0.0f;
    return std::clamp((speed - from) / (full - from), 0.0f, 1.0f);
}

void SpeedSense::onLateTick() {
    const float dt = time().deltaTime();
    phase_ += dt;
    const GameManager* gm = GameManager::instance.get();
    eng::SceneObject* plane = gm ? gm->PlaneObject.get() : nullptr;
    // Each camera's own field of view is read once, when the plane changes. Reading it again later
    // would take an already widened value as the base.
    if (plane != plane_.get()) {
        plane_ = plane;
        controls_ = nullptr;
        cameras_.clear();
        if (plane)
            for (eng::VirtualCamera* cam : plane->getComponentsInChildren<eng::VirtualCamera>(true))
                cameras_.push_back({cam, cam->fieldOfView});
    }
    // Looked up once per plane, not every frame.
    if (plane && !controls_) controls_ = plane->getComponent<flight::AeroplaneUserControl4Axis>();
    const flight::AeroplaneUserControl4Axis* controls = plane ? controls_.get() : nullptr;
    const bool flying = plane && plane->activeInHierarchy() && controls && controls->CanControl;
    float speed = 0.0f;
    if (flying)
        if (const eng::RigidBody* body = controls->rb.get()) speed = eng::magnitude(body->velocity());
    // Capped at 1 so that a long frame lands on the target and does not overshoot: 0.02 s closes
    // 6% of the gap, 0.5 s all of it.
    const float ease = std::min(1.0f, dt * kEase);
    fov_ += (share(speed, fovFromSpeed, fovFullSpeed) - fov_) * ease;
    lines_ += (share(speed, linesFromSpeed, linesFullSpeed) - lines_) * ease;
    for (const Widened& w : cameras_)
        if (eng::VirtualCamera* cam = w.camera.get()) cam->fieldOfView = w.base + fovExtra * fov_;
}

void SpeedSense::draw(eng::ui::UiPainter& painter) {
    // Easing only creeps toward zero, so a small cut-off ends the drawing.
    if (lines_ <= 0.01f || lineCount <= 0) return;
    const eng::Rect r = screenRect();
    const eng::Vec2 centre{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float reach = 0.5f * std::sqrt(r.w * r.w + r.h * r.h);
    const float width = std::max(1.5f, r.h * 0.003f);
    for (int i = 0; i < lineCount; ++i) {
        // Spread round the screen by the golden angle; each streak runs outward and starts again.
        const float angle = static_cast<float>(i) * 2.3999632f;
        // Position along the run, from 0 up to 1. Streaks have five rates, 1.6 to 3 runs per
        // second, and staggered starts: at phase 1, streak 7 stands at 2.3 + 4.326, which wraps to
        // 0.626.
        const float run = std::fmod(phase_ * (1.6f + 0.35f * static_cast<float>(i % 5)) + static_cast<float>(i) * 0.618f, 1.0f);
        // Starting at 0.42 of the half diagonal keeps the middle of the view clear.
        const float inner = reach * (0.42f + 0.5f * run);
        const float length = reach * (0.06f + 0.12f * lines_);
        const eng::Vec2 dir{std::cos(angle), std::sin(angle)};
        // The sine is zero at both ends of the run, which hides the jump back to the start.
        const float alpha = lineAlpha * lines_ * std::sin(run * 3.14159265f);
        HudShapes::stroke(painter, centre + dir * inner, centre + dir * (inner + length), width, eng::Color{1, 1, 1, alpha});
    }
}

}  // namespace play
