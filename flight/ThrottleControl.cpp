/*
 * Keeps one lever position in value_ and routes keys, presses and drags through setValue, which
 * clamps it and writes it to the axis. Pointer mapping and drawing repeat the same handle and
 * travel arithmetic, so the knob lands under the pointer except at the clamped ends and in the
 * detent; change both together. Without an input system there is no axis and the keys do nothing,
 * but the pointer still moves the lever.
 */
#include "flight/ThrottleControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiPainter.h"

namespace flight {

void ThrottleControl::onCreate() {
    if (eng::InputSystem* input = engine().system<eng::InputSystem>()) axis_ = input->axes().createAxis(kAxisName);
    // Publishes the starting position at once, so the new axis does not wait for the first frame
    // tick.
    setValue(value_);
}

void ThrottleControl::setValue(float value) {
    value_ = std::clamp(value, -1.0f, 1.0f);
    if (axis_) axis_->update(value_);
}

void ThrottleControl::onFrameTick() {
    const eng::InputSystem* input = engine().system<eng::InputSystem>();
    if (!input) return;
    const bool up = input->keyDown("uparrow") || input->keyDown("leftshift");
    const bool down = input->keyDown("downarrow") || input->keyDown("leftctrl");
    // Real time: the lever answers the keys even while the game is paused.
    const float step = keyRate * engine().time().unscaledDeltaTime();
    // Opposite keys held together cancel out. The else branch rewrites the unchanged position, so
    // the axis returns to the lever even if something else updated it.
    if (up != down) setValue(value_ + (up ? step : -step));
    else setValue(value_);
}

void ThrottleControl::onPointerDown(const eng::PointerEvent& event) { followPointer(event.position); }
void ThrottleControl::onDrag(const eng::PointerEvent& event) { followPointer(event.position); }

void ThrottleControl::followPointer(eng::Vec2 p) {
    const eng::Rect r = screenRect();
    if (r.h <= 0.0f) return;
    // The lever's travel is the rectangle minus half a handle at each end.
    const float handle = r.w * 0.5f;
    // The floor of 1 keeps the division below valid when the rectangle is no taller than the
    // handle.
    const float travel = std::max(1.0f, r.h - handle);
    // With r.y 0, width 100 and height 450, handle is 50 and travel 400; a pointer at y 325 gives
    // t 0.75 and v 0.5.
    const float t = std::clamp((p.y - (r.y + handle * 0.5f)) / travel, 0.0f, 1.0f);
    float v = t * 2.0f - 1.0f;
    if (std::fabs(v) < detent) v = 0.0f;
    setValue(v);
}

void ThrottleControl::draw(eng::ui::UiPainter& p) {
    const eng::Rect r = screenRect();
    if (r.w <= 0.0f || r.h <= 0.0f) return;
    const float s = p.scale();
    const float handle = r.w * 0.5f;
    const float travel = std::max(1.0f, r.h - handle);
    const float cx = r.x + r.w * 0.5f;
    const float trackW = r.w * 0.34f;
    const eng::Rect track{cx - trackW * 0.5f, r.y, trackW, r.h};
    p.shadow({track.x, track.y - 6.0f * s, track.w, track.h}, trackW * 0.5f, 12.0f * s, eng::Color{0, 0, 0.08f, 0.35f});
    p.roundedRectOutlined(track, trackW * 0.5f, trackColor, 3.0f * s, outlineColor);

    const float midY = r.y + handle * 0.5f + travel * 0.5f;
    // Inverse of the mapping in followPointer: -1 puts the knob's centre half a handle above the
    // bottom edge, +1 half a handle below the top.
    const float knobY = r.y + handle * 0.5f + travel * (value_ + 1.0f) * 0.5f;
    // The filled part from the middle toward the lever: green opens, orange closes.
    const float inset = std::max(3.0f, trackW * 0.18f);
    const float lo = std::min(midY, knobY), hi = std::max(midY, knobY);
    // Near the middle the bar would be a pixel or less tall, so it is left out.
    if (hi - lo > 1.0f) {
        p.roundedRect({track.x + inset, lo, track.w - 2.0f * inset, hi - lo}, (trackW - 2.0f * inset) * 0.5f,
                      value_ >= 0.0f ? upColor : downColor);
    }
    // Notches: the middle detent and the two ends.
    for (float v : {-1.0f, -0.5f, 0.0f, 0.5f, 1.0f}) {
        const float y = r.y + handle * 0.5f + travel * (v + 1.0f) * 0.5f;
        const float w = v == 0.0f ? r.w * 0.9f : r.w * 0.6f;
        p.rect({cx - w * 0.5f, y - 1.5f * s, w, 3.0f * s}, eng::Color{1, 1, 1, v == 0.0f ? 0.9f : 0.45f});
    }
    const eng::Rect knob{r.x, knobY - handle * 0.5f, r.w, handle};
    p.shadow({knob.x, knob.y - 6.0f * s, knob.w, knob.h}, handle * 0.3f, 10.0f * s, eng::Color{0, 0, 0.08f, 0.4f});
    p.roundedRectOutlined(knob, handle * 0.3f, handleColor, 3.0f * s, eng::Color{0.05f, 0.07f, 0.18f, 0.95f});
    p.roundedRect({knob.x + knob.w * 0.18f, knob.y + knob.h * 0.42f, knob.w * 0.64f, knob.h * 0.16f}, knob.h * 0.08f,
                  value_ > 0.0f ? upColor : (value_ < 0.0f ? downColor : eng::Color{0.55f, 0.6f, 0.7f, 1.0f}));
}

}  // namespace flight
