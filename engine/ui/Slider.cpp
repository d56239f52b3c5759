/*
 * Keeps one number inside a range and shows it as a track, a fill and a handle. A pointer position
 * becomes a 0..1 fraction and then a value; pointer input and setters alike end in set(), which
 * constrains, compares, stores and optionally raises the event. draw() maps the value back to a
 * handle position.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiPainter.h"

namespace eng::ui {

float Slider::constrain(float v) const {
    // std::clamp passes NaN on, and NaN never equals value_, so without this set() would store it
    // and notify on every call.
    if (std::isnan(v)) v = min_;
    v = std::clamp(v, min_, max_);
    if (whole_) v = std::clamp(std::round(v), std::ceil(min_), std::floor(max_));
    return v;
}

void Slider::set(float v, bool notify) {
    const float c = constrain(v);
    if (c == value_) return;
    value_ = c;
    // The value is stored before the event, so a listener reading value() sees the new one.
    if (notify) onValueChanged.invoke(value_);
}

void Slider::setRange(float lo, float hi) {
    if (lo > hi) std::swap(lo, hi);
    min_ = lo;
    max_ = hi;
    set(value_, true);
}

void Slider::setWholeNumbers(bool whole) {
    whole_ = whole;
    set(value_, true);
}

void Slider::setValue(float v) { set(v, true); }
void Slider::setValueWithoutNotify(float v) { set(v, false); }

float Slider::normalizedValue() const { return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0f; }
void Slider::setNormalizedValue(float t) { setValue(min_ + (max_ - min_) * t); }

void Slider::setFromPointer(Vec2 screenPoint) {
    Vec2 p;
    if (!toLayout(screenPoint, p)) return;
    const Rect r = screenRect();
    // The handle's centre travels between one handle radius inside each end; draw() must use the
    // same span or the handle leaves the pointer. At 200 by 40 pixels from x 0, knob is 20 and
    // span 160, so x 60 gives 0.25.
    const float knob = r.h * 0.5f;
    const float span = r.w - 2 * knob;
    if (span <= 0) return;
    setNormalizedValue(std::clamp((p.x - (r.x + knob)) / span, 0.0f, 1.0f));
}

void Slider::onPointerDown(const PointerEvent& e) {
    if (interactable) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEvent& e) {
    if (interactable) setFromPointer(e.position);
}

void Slider::draw(UiPainter& p) {
    const Rect r = screenRect();
    if (r.w <= 0 || r.h <= 0) return;
    const float knob = r.h * 0.5f;
    const float trackH = r.h * 0.42f;
    const Rect track{r.x + knob * 0.3f, r.y + (r.h - trackH) * 0.5f, r.w - knob * 0.6f, trackH};
    const float t = normalizedValue();
    const float hx = r.x + knob + (r.w - 2 * knob) * t;
    p.roundedRect(track, trackH * 0.5f, trackColor);
    if (t > 0.0f) {
        // The fill is drawn at full track length and cut at the handle's centre, which keeps its
        // left end round at low values.
        p.pushClip({track.x - 1, track.y - 1, hx - track.x + 1, track.h + 2});
        const float inset = std::max(1.0f, trackH * 0.12f);
        p.roundedRect({track.x + inset, track.y + inset, track.w - 2 * inset, track.h - 2 * inset},
                      trackH * 0.5f - inset, fillColor);
        p.popClip();
    }
    if (!showHandle) return;
    const Vec2 c{hx, r.y + r.h * 0.5f};
    p.shadow({c.x - knob * 0.9f, c.y - knob * 1.05f, knob * 1.8f, knob * 1.8f}, knob * 0.9f, knob * 0.3f,
             Color{0, 0, 0.08f, 0.35f});
    p.circle(c, knob * 0.92f, handleOutline);
    p.circle(c, knob * 0.78f, handleColor);
    p.circle(c, knob * 0.34f, fillColor);
}

}  // namespace eng::ui
