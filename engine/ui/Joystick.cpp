/*
 * Turns a captured pointer, a gamepad stick or keys into a vector of length 1 at most, and draws
 * the knob from it. Pointer events write pointer_ and touch_; direction() reads those first and
 * then polls the devices. Since draw() also asks direction(), the knob moves for pad and keys too.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiPainter.h"

namespace eng::ui {

namespace {
Vec2 cutToUnit(Vec2 v) {
    const float l = std::sqrt(v.x * v.x + v.y * v.y);
    return l > 1.0f ? v / l : v;
}
}  // namespace

Vec2 Joystick::direction() const {
    // A held touch wins even at (0, 0), so resting inside deadZone still masks the pad and the
    // keys.
    if (held()) return touch_;
    const InputSystem* input = engine().system<InputSystem>();
    if (!input || !input->hasFocus()) return Vec2(0.0f);
    if (useGamepad) {
        const Vec2 pad = input->gamepadLeftStick();
        if (std::sqrt(pad.x * pad.x + pad.y * pad.y) > gamepadDeadZone) return cutToUnit(pad);
    }
    if (useKeyboard) {
        // Opposite keys cancel out; W with D gives (1, 1), which becomes about (0.71, 0.71) below.
        const Vec2 keys{(input->keyDown("d") ? 1.0f : 0.0f) - (input->keyDown("a") ? 1.0f : 0.0f),
                        (input->keyDown("w") ? 1.0f : 0.0f) - (input->keyDown("s") ? 1.0f : 0.0f)};
        const float l = std::sqrt(keys.x * keys.x + keys.y * keys.y);
        if (l > 0.0f) return keys / l;
    }
    return Vec2(0.0f);
}

bool Joystick::hitTest(Vec2 screenPoint) const {
    Vec2 p;
    if (!toLayout(screenPoint, p)) return false;
    const Rect r = screenRect();
    const Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    const float radius = std::min(r.w, r.h) * 0.5f;
    const Vec2 d = p - c;
    return radius > 0 && d.x * d.x + d.y * d.y <= radius * radius;
}

void Joystick::follow(Vec2 screenPoint) {
    Vec2 p;
    if (!toLayout(screenPoint, p)) return;
    const Rect r = screenRect();
    const Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    // The floor of 0.01 keeps a zero or negative handleRange from zeroing or flipping the divisor.
    // On a 200 pixel base with range 1, a pointer 50 pixels right of the centre gives (0.5, 0).
    const float radius = std::min(r.w, r.h) * 0.5f * std::max(0.01f, handleRange);
    if (radius <= 0.0f) return;
    Vec2 v = cutToUnit((p - c) / radius);
    if (std::sqrt(v.x * v.x + v.y * v.y) < deadZone) v = Vec2(0.0f);
    touch_ = v;
}

void Joystick::onPointerDown(const PointerEvent& e) {
    if (held()) return;
    pointer_ = e.pointerId;
    follow(e.position);
}

void Joystick::onDrag(const PointerEvent& e) {
    if (e.pointerId == pointer_) follow(e.position);
}

void Joystick::onPointerUp(const PointerEvent& e) {
    if (e.pointerId != pointer_) return;
    pointer_ = kNone;
    touch_ = Vec2(0.0f);
}

// Forgetting the pointer keeps held() from staying true after a press that was cut short, which
// would block later presses.
void Joystick::onDisable() {
    pointer_ = kNone;
    touch_ = Vec2(0.0f);
}

void Joystick::draw(UiPainter& p) {
    const Rect r = screenRect();
    const float radius = std::min(r.w, r.h) * 0.5f;
    if (radius <= 0) return;
    const Vec2 c{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    p.circle(c, radius, ringColor);
    p.circle(c, radius - std::max(2.0f, radius * 0.05f), baseColor);
    p.circle(c, radius * 0.18f, Color{1, 1, 1, 0.18f});
    const float knob = radius * 0.42f;
    // Travel is the base's radius less the knob's: at radius 100 the knob is 42 and its centre
    // moves at most 58, so it stays inside the base.
    const Vec2 k = c + direction() * (radius - knob);
    p.shadow({k.x - knob, k.y - knob * 1.15f, 2 * knob, 2 * knob}, knob, knob * 0.35f, Color{0, 0, 0.08f, 0.4f});
    p.circle(k, knob, knobColor);
    p.circle(k, knob * 0.62f, knobAccent);
    p.circle({k.x - knob * 0.18f, k.y + knob * 0.2f}, knob * 0.22f, Color{1, 1, 1, 0.35f});
}

}  // namespace eng::ui
