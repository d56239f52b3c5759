/*
 * Runs a tween's clock and writes the resulting value onto the object's own RectLayout or UiGroup.
 * Both play() and step() go through value(), which derives everything from elapsed_ and the
 * current settings: cycleFraction() finds the place in the cycle, ease() bends it, and the result
 * blends `from` into `to`. No progress is accumulated in the target, so a setting changed while
 * playing shows at the next step.
 */
#include "engine/ui/UiTween.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/ExactComponent.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/UiGroup.h"

namespace eng::ui {

void UiTween::onEnable() {
    if (playOnEnable) play();
}

void UiTween::onFrameTick() {
    if (!playing_) return;
    step(settings.unscaledTime ? time().unscaledDeltaTime() : time().deltaTime());
}

void UiTween::play() {
    elapsed_ = 0.0f;
    playing_ = true;
    apply(value());
}

void UiTween::stop() { playing_ = false; }

void UiTween::finish() {
    playing_ = false;
    // A sine pulse is back at `from` when its cycle ends, so that is its resting value.
    const bool pulse = settings.easing == UiTweenSettings::Easing::SinePingPong;
    apply(pulse ? settings.from : settings.to);
}

void UiTween::step(float seconds) {
    if (!playing_) return;
    // A zero, negative or non-finite time adds nothing, which keeps a NaN out of elapsed_; the
    // value is still applied.
    if (std::isfinite(seconds) && seconds > 0.0f) elapsed_ += seconds;
    bool over = false;
    cycleFraction(over);
    apply(value());
    if (over) {
        // Cleared before the listeners run, so that one calling play() leaves the tween playing.
        playing_ = false;
        onComplete.invoke();
    }
}

float UiTween::cycleFraction(bool& over) const {
    over = false;
    const float t = elapsed_ - settings.delay;
    if (t <= 0.0f) return 0.0f;
    const float d = settings.duration;
    if (!(d > 0.0f)) {  // no duration: straight to the end, and loops have nothing to repeat
        over = true;
        return 1.0f;
    }
    switch (settings.loop) {
        case UiTweenSettings::Loop::Once:
            if (t >= d) {
                over = true;
                return 1.0f;
            }
            return t / d;
        case UiTweenSettings::Loop::Loop: return std::fmod(t, d) / d;
        case UiTweenSettings::Loop::PingPong: {
            // Phase runs 0..2 over a there-and-back trip: with d = 0.5 and t = 0.75 it is 1.5,
            // giving 0.5 on the way back.
            const float phase = std::fmod(t, 2.0f * d) / d;
            return phase <= 1.0f ? phase : 2.0f - phase;
        }
    }
    return 0.0f;
}

Vec4 UiTween::value() const {
    bool over = false;
    const float f = UiTweenSettings::ease(settings.easing, cycleFraction(over));
    return settings.from + (settings.to - settings.from) * f;
}

void UiTween::apply(Vec4 v) {
    using P = UiTweenSettings::Property;
    if (settings.property == P::Alpha || settings.property == P::Color) {
        // The handle saves a component search on each tick; the search happens again only when it
        // yields null.
        UiGroup* g = group_.get();
        if (!g) {
            g = exactComponent<UiGroup>(object());
            if (!g) g = &object().addComponent<UiGroup>();
            group_ = g;
        }
        if (settings.property == P::Alpha) g->color.a = v.x;
        else g->color = {v.x, v.y, v.z, v.w};
        return;
    }
    RectLayout* l = layout_.get();
    if (!l) {
        l = exactComponent<RectLayout>(object());
        if (!l) return;  // nothing to move
        layout_ = l;
    }
    switch (settings.property) {
        case P::Scale: l->scale = {v.x, v.y}; break;
        case P::Rotation: l->rotation = v.x; break;
        case P::Offset: l->offset = {v.x, v.y}; break;
        default: break;
    }
}

}  // namespace eng::ui
