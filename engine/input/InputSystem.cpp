/*
 * Holds the current state of keyboard, pointers and gamepad and changes it through the injection
 * calls. Each of those calls first asks the observer through admitted() and leaves the state alone
 * when refused. Pointer changes take two paths: they update held_ at once for polling, and go
 * through queue() into pending_ until takePointerEvents() drains them. Keys and pad buttons are
 * sets of normalised names, so repeating a press changes nothing.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>
#include <cctype>

namespace eng {

// The cast to unsigned char matters because std::tolower is undefined for negative values, which a
// plain char can hold for bytes above 127.
std::string normalizeInputName(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void InputSystem::pressKey(std::string_view name) {
    if (!admitted({InputChange::Kind::KeyDown, name})) return;
    keys_.insert(normalizeInputName(name));
}

void InputSystem::releaseKey(std::string_view name) {
    if (!admitted({InputChange::Kind::KeyUp, name})) return;
    if (auto it = keys_.find(normalizeInputName(name)); it != keys_.end()) keys_.erase(it);
}

// Nothing held is the usual case, asked by every binding every frame: it
// needs no name normalised.
bool InputSystem::keyDown(std::string_view name) const {
    return !keys_.empty() && keys_.count(normalizeInputName(name)) > 0;
}

// Trims from the front, so when 1024 events wait and one more arrives, the oldest is the one lost.
void InputSystem::queue(PointerInput::Kind kind, int pointerId, Vec2 position) {
    pending_.push_back({kind, pointerId, position});
    while (pending_.size() > kMaxQueuedPointerEvents) pending_.pop_front();
}

void InputSystem::pointerDown(int pointerId, Vec2 position) {
    if (!admitted({InputChange::Kind::PointerDown, {}, pointerId, position})) return;
    // Closing the old press at its last position keeps a reader of the queue from seeing two Downs
    // in a row for one pointer.
    if (held_.count(pointerId)) queue(PointerInput::Kind::Cancel, pointerId, held_[pointerId]);  // a lost release
    held_[pointerId] = position;
    if (pointerId == kMousePointer) mousePosition_ = position;
    queue(PointerInput::Kind::Down, pointerId, position);
}

void InputSystem::pointerMove(int pointerId, Vec2 position) {
    if (!admitted({InputChange::Kind::PointerMove, {}, pointerId, position})) return;
    if (pointerId == kMousePointer) mousePosition_ = position;
    auto it = held_.find(pointerId);
    if (it == held_.end() && pointerId != kMousePointer) return;  // a finger that is not down
    if (it != held_.end()) it->second = position;
    queue(PointerInput::Kind::Move, pointerId, position);
}

void InputSystem::pointerUp(int pointerId, Vec2 position) {
    if (!admitted({InputChange::Kind::PointerUp, {}, pointerId, position})) return;
    // Recorded before the held check, so even a release with no matching press updates where the
    // mouse is.
    if (pointerId == kMousePointer) mousePosition_ = position;
    auto it = held_.find(pointerId);
    if (it == held_.end()) return;
    held_.erase(it);
    queue(PointerInput::Kind::Up, pointerId, position);
}

void InputSystem::pointerCancel(int pointerId) {
    if (!admitted({InputChange::Kind::PointerCancel, {}, pointerId})) return;
    auto it = held_.find(pointerId);
    if (it == held_.end()) return;
    // Copied out because the erase below invalidates the iterator.
    const Vec2 at = it->second;
    held_.erase(it);
    queue(PointerInput::Kind::Cancel, pointerId, at);
}

bool InputSystem::pointerHeld(int pointerId) const { return held_.count(pointerId) > 0; }

std::optional<Vec2> InputSystem::pointerPosition(int pointerId) const {
    if (auto it = held_.find(pointerId); it != held_.end()) return it->second;
    if (pointerId == kMousePointer) return mousePosition_;
    return std::nullopt;
}

std::vector<PointerInput> InputSystem::takePointerEvents() {
    std::vector<PointerInput> out;
    takePointerEvents(out);
    return out;
}

void InputSystem::takePointerEvents(std::vector<PointerInput>& out) {
    // Copies instead of swapping, which lets the caller's vector keep its capacity from frame to
    // frame.
    out.assign(pending_.begin(), pending_.end());
    pending_.clear();
}

void InputSystem::setGamepadAxis(GamepadAxis axis, float value) {
    if (!admitted({InputChange::Kind::PadAxis, {}, 0, Vec2(0.0f), axis, value})) return;
    // Triggers have no negative half: -0.2 becomes 0 on a trigger but stays -0.2 on a stick axis.
    const bool trigger = axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger;
    padAxes_[static_cast<int>(axis)] = std::clamp(value, trigger ? 0.0f : -1.0f, 1.0f);
}

float InputSystem::gamepadAxis(GamepadAxis axis) const { return padAxes_[static_cast<int>(axis)]; }

void InputSystem::pressGamepadButton(std::string_view name) {
    if (!admitted({InputChange::Kind::PadDown, name})) return;
    padButtons_.insert(normalizeInputName(name));
}

void InputSystem::releaseGamepadButton(std::string_view name) {
    if (!admitted({InputChange::Kind::PadUp, name})) return;
    if (auto it = padButtons_.find(normalizeInputName(name)); it != padButtons_.end()) padButtons_.erase(it);
}

bool InputSystem::gamepadButton(std::string_view name) const {
    return !padButtons_.empty() && padButtons_.count(normalizeInputName(name)) > 0;
}

void InputSystem::setFocus(bool focused) {
    if (!admitted({InputChange::Kind::Focus, {}, 0, Vec2(0.0f), GamepadAxis::LeftX, focused ? 1.0f : 0.0f})) return;
    // Only the change from focused to unfocused releases input; a repeated loss does nothing more.
    if (focused_ && !focused) releaseEverything();
    focused_ = focused;
}

void InputSystem::releaseEverything() {
    keys_.clear();
    padButtons_.clear();
    for (float& a : padAxes_) a = 0.0f;
    // The ids are collected first because pointerCancel() erases from held_, which would break a
    // loop running over that map.
    std::vector<int> ids;
    for (const auto& [id, pos] : held_) ids.push_back(id);
    for (int id : ids) pointerCancel(id);
}

}  // namespace eng
