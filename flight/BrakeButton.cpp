/*
 * Pointer events edit a set of pressed ids and the frame tick joins that set with the key. Both
 * end in apply, so the flag, the registry button and the tint change together.
 */
#include "flight/BrakeButton.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvent.h"

namespace flight {

void BrakeButton::onCreate() {
    if (eng::InputSystem* input = engine().system<eng::InputSystem>()) button_ = input->axes().createButton(kButtonName);
    image_ = getComponent<eng::ui::Image>();
    // Kept once as the base, so repeated presses tint the original colour and do not darken
    // further.
    if (const eng::ui::Image* img = image_.get()) baseColor_ = img->color;
}

void BrakeButton::onPointerDown(const eng::PointerEvent& event) {
    pointers_.insert(event.pointerId);
    apply(true);
}

void BrakeButton::onPointerUp(const eng::PointerEvent& event) {
    pointers_.erase(event.pointerId);
    // Decides again instead of releasing outright: another finger or the key may still hold the
    // brake.
    onFrameTick();
}

void BrakeButton::onFrameTick() {
    const eng::InputSystem* input = engine().system<eng::InputSystem>();
    const bool key = input && input->keyDown(kKey);
    apply(key || !pointers_.empty());
}

void BrakeButton::onDisable() {
    // An id left in the set would press the button again on the next tick.
    pointers_.clear();
    apply(false);
}

void BrakeButton::apply(bool held) {
    held_ = held;
    if (button_) button_->set(held);
    if (eng::ui::Image* img = image_.get())
        img->color = held ? eng::Color{baseColor_.r * pressedTint.r, baseColor_.g * pressedTint.g,
                                       baseColor_.b * pressedTint.b, baseColor_.a * pressedTint.a}
                          : baseColor_;
}

}  // namespace flight
