/*
 * Turns pointer presses into a button's look and click. A press made while interactable puts the
 * pointer's id into armed_; its release takes the id out and decides the click. state() is worked
 * out afresh on each call from interactable, armed_ and the UiSystem, and subtreeTint() follows
 * it.
 */
#include "engine/ui/Button.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiSystem.h"

namespace eng::ui {

void Button::applyTheme(const UiTheme& t) {
    hoverTint = t.hoverTint;
    pressedTint = t.pressedTint;
    disabledTint = t.disabledTint;
    disabledSaturation = t.disabledSaturation;
}

Button::State Button::state() const {
    if (!interactable) return State::Disabled;
    const UiSystem* system = ui();
    if (system && !armed_.empty() && system->isPressed(object())) return State::Pressed;
    if (system && system->isHovered(object())) return State::Highlighted;
    return State::Normal;
}

void Button::onPointerDown(const PointerEvent& e) {
    if (interactable) armed_.insert(e.pointerId);
}

void Button::onPointerUp(const PointerEvent& e) {
    // Erased before the other conditions are looked at, so a release that does not click still
    // disarms its pointer.
    const bool armed = armed_.erase(e.pointerId) > 0;
    if (armed && interactable && e.eligibleForClick && e.releasedOverPressed) onClick.invoke();
}

UiTint Button::subtreeTint() const {
    switch (state()) {
        case State::Normal: return {};
        case State::Highlighted: return {hoverTint, 1.0f};
        case State::Pressed: return {pressedTint, 1.0f};
        case State::Disabled: return {disabledTint, disabledSaturation};
    }
    return {};
}

}  // namespace eng::ui
