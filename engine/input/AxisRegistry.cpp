/*
 * Keeps two separate name tables, one for axes and one for buttons, through which writers and
 * readers share objects. A producer changes its object directly, and axis() or button() looks the
 * name up at each call, so a reader sees the latest value and also a change of owner.
 */
#include "engine/input/AxisRegistry.h"

namespace eng {

bool AxisRegistry::axisExists(std::string_view name) const { return axes_.find(name) != axes_.end(); }

void AxisRegistry::registerAxis(std::shared_ptr<VirtualAxis> axis) {
    if (!axis) return;
    const std::string name = axis->name();
    // Replaces an existing entry, which is how the latest registration wins; a plain insert would
    // keep the old object.
    axes_.insert_or_assign(name, std::move(axis));
}

std::shared_ptr<VirtualAxis> AxisRegistry::createAxis(std::string name) {
    auto axis = std::make_shared<VirtualAxis>(std::move(name));
    registerAxis(axis);
    return axis;
}

void AxisRegistry::unregisterAxis(std::string_view name) {
    if (auto it = axes_.find(name); it != axes_.end()) axes_.erase(it);
}

float AxisRegistry::axis(std::string_view name) const {
    auto it = axes_.find(name);
    // The pointer needs no null test, because registerAxis() lets no null into the table.
    return it == axes_.end() ? 0.0f : it->second->value();
}

std::shared_ptr<VirtualAxis> AxisRegistry::findAxis(std::string_view name) const {
    auto it = axes_.find(name);
    return it == axes_.end() ? nullptr : it->second;
}

bool AxisRegistry::buttonExists(std::string_view name) const { return buttons_.find(name) != buttons_.end(); }

void AxisRegistry::registerButton(std::shared_ptr<VirtualButton> button) {
    if (!button) return;
    const std::string name = button->name();
    buttons_.insert_or_assign(name, std::move(button));
}

std::shared_ptr<VirtualButton> AxisRegistry::createButton(std::string name) {
    auto button = std::make_shared<VirtualButton>(std::move(name));
    registerButton(button);
    return button;
}

void AxisRegistry::unregisterButton(std::string_view name) {
    if (auto it = buttons_.find(name); it != buttons_.end()) buttons_.erase(it);
}

bool AxisRegistry::button(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second->pressed();
}

std::shared_ptr<VirtualButton> AxisRegistry::findButton(std::string_view name) const {
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

// Changes the shared objects themselves, so producers holding them see the reset too. An object
// whose name was taken over is no longer in the table and keeps its value.
void AxisRegistry::resetAll() {
    for (auto& [name, axis] : axes_) axis->reset();
    for (auto& [name, button] : buttons_) button->release();
}

}  // namespace eng
