#pragma once
// Animates one property of its own object's UI element: scale, rotation or
// offset of the RectLayout (the render transform: the layout itself never
// changes), or alpha or colour of a UiGroup (added when missing), from
// `settings.from` to `settings.to` with an easing, once or looping, on game
// time or on real time (settings.unscaledTime: it then runs while the game
// is paused). Several tweens on one object animate different properties
// (e.g. an entrance's scale and alpha). Ticking allocates nothing.
//
// It plays from the start whenever it is enabled (playOnEnable), so showing
// a panel replays its entrance; play() restarts it at any time. A "once"
// tween stops on its last value and runs onComplete; loops run until
// stopped. During the delay the `from` value holds.
//
//   // A pulse on the current level's button, from data or in code:
//   auto& pulse = button.object().addComponent<UiTween>();
//   pulse.settings = UiTweenSettings::fromData(node);  // or set fields:
//   pulse.settings.from = {1, 1, 0, 0}; pulse.settings.to = {1.08f, 1.08f, 0, 0};
//   pulse.settings.easing = UiTweenSettings::Easing::SinePingPong;
//   pulse.settings.loop = UiTweenSettings::Loop::Loop; pulse.settings.duration = 1.2f;
#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "engine/ui/UiTweenSettings.h"

namespace eng::ui {

class RectLayout;
class UiGroup;

class UiTween : public Component {
public:
    UiTweenSettings settings;
    bool playOnEnable = true;
    EventList onComplete;  // a "once" tween reached its end

    // From the start, delay included, and applies the start value now.
    void play();
    // Holds the value it has now.
    void stop();
    // Jumps to the end value (`to`, or `from` for a sine ping-pong) and stops; no onComplete.
    void finish();
    bool playing() const { return playing_; }
    // Seconds since play(), delay included.
    float elapsed() const { return elapsed_; }
    // The value of the property at the current time.
    Vec4 value() const;

    // Moves the tween on by `seconds` and applies its value (the frame tick
    // calls it with the frame's scaled or unscaled time).
    void step(float seconds);

    void onEnable() override;
    void onFrameTick() override;

private:
    // Fraction of the current cycle (0..1) and whether a "once" tween is over.
    float cycleFraction(bool& over) const;
    void apply(Vec4 v);

    float elapsed_ = 0.0f;
    bool playing_ = false;
    Handle<RectLayout> layout_;
    Handle<UiGroup> group_;
};

}  // namespace eng::ui
