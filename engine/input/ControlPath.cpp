/*
 * Translates the text of an input binding into a small description of a control, then reads that
 * control from the InputSystem. parse() does the string work once and sets device, kind and the
 * fields that kind uses; readFloat() and readVector2() then branch on kind without looking at the
 * original text. Reading keeps no state, so a parsed path can be read any number of times. A path
 * that parse() rejects throws and yields no object.
 */
#include "engine/input/ControlPath.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/input/InputActions.h"
#include "engine/input/InputSystem.h"

namespace eng {

namespace {

constexpr std::array kPadButtons = {"buttonsouth", "buttoneast",   "buttonwest",    "buttonnorth",
                                    "start",       "select",       "leftshoulder",  "rightshoulder",
                                    "dpad/up",     "dpad/down",    "dpad/left",     "dpad/right",
                                    "leftstickpress", "rightstickpress"};

[[noreturn]] void fail(std::string_view path, std::string_view why) {
    throw InputActionError("input binding path '" + std::string(path) + "': " + std::string(why));
}

}  // namespace

// Splits the path at the first ">" and matches both halves in normalised form. For
// "<Gamepad>/leftStick/x" the ">" is at index 8, so the device is "Gamepad" (7 characters from
// index 1) and the control is "leftStick/x" (from index 10).
ControlPath ControlPath::parse(std::string_view path) {
    ControlPath out;
    out.text = std::string(path);
    if (path.size() < 3 || path.front() != '<') fail(path, "expected \"<Device>/control\"");
    const auto close = path.find('>');
    // The length is tested before path[close + 1] is read, so a path ending in ">" fails here and
    // does not index past the end.
    if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/')
        fail(path, "expected \"<Device>/control\"");
    const std::string device = normalizeInputName(path.substr(1, close - 1));
    const std::string control = normalizeInputName(path.substr(close + 2));
    if (control.empty()) fail(path, "no control after the device");

    if (device == "keyboard") {
        out.device = Device::Keyboard;
        out.kind = Kind::Key;
        out.name = control;
        // Key names are not checked against a list here; a "/" inside the name is what gets
        // refused.
        if (control.find('/') != std::string::npos) fail(path, "unknown keyboard control");
        return out;
    }
    if (device == "mouse") {
        out.device = Device::Mouse;
        if (control != "leftbutton" && control != "rightbutton" && control != "press")
            fail(path, "unknown mouse control (leftButton, rightButton, press)");
        out.kind = Kind::MouseButton;
        // "press" is stored as the left button, so readFloat() has a single name to test for.
        out.name = control == "press" ? "leftbutton" : control;
        return out;
    }
    // Both device names share one device value and one kind, so they read alike.
    if (device == "touchscreen" || device == "pointer") {
        out.device = Device::Touchscreen;
        if (control != "press" && control != "primarytouch/press" && control != "touch/press")
            fail(path, "unknown touch control (Press, primaryTouch/press)");
        out.kind = Kind::AnyPress;
        return out;
    }
    if (device == "gamepad") {
        out.device = Device::Gamepad;
        for (int s = 0; s < 2; ++s) {
            const std::string stick = s == 0 ? "leftstick" : "rightstick";
            if (control.rfind(stick, 0) != 0) continue;
            out.kind = Kind::Stick;
            out.stick = s;
            // What follows the stick name picks the part: nothing for the whole stick, "/x" for
            // one axis, "/up" for one half of an axis.
            const std::string rest = control.substr(stick.size());
            if (rest.empty()) out.component = Component::Vector;
            else if (rest == "/x") out.component = Component::X;
            else if (rest == "/y") out.component = Component::Y;
            else if (rest == "/up") out.component = Component::Up;
            else if (rest == "/down") out.component = Component::Down;
            else if (rest == "/left") out.component = Component::Left;
            else if (rest == "/right") out.component = Component::Right;
            else fail(path, "unknown stick part (x, y, up, down, left, right)");
            return out;
        }
        if (control == "lefttrigger" || control == "righttrigger") {
            out.kind = Kind::Trigger;
            // Triggers reuse the stick field as a left/right selector.
            out.stick = control == "lefttrigger" ? 0 : 1;
            return out;
        }
        if (std::find(kPadButtons.begin(), kPadButtons.end(), control) == kPadButtons.end())
            fail(path, "unknown gamepad control");
        out.kind = Kind::PadButton;
        out.name = control;
        return out;
    }
    // The device is quoted as the user wrote it, not in its normalised form.
    fail(path, "unknown device '" + std::string(path.substr(1, close - 1)) +
                   "' (Keyboard, Mouse, Touchscreen, Pointer, Gamepad)");
}

// Only a whole stick fills both components. Anything else lands in x, even a vertical part:
// "<Gamepad>/leftStick/y" at 0.7 reads as (0.7, 0).
Vec2 ControlPath::readVector2(const InputSystem& input) const {
    if (kind == Kind::Stick && component == Component::Vector) {
        const auto x = stick == 0 ? GamepadAxis::LeftX : GamepadAxis::RightX;
        const auto y = stick == 0 ? GamepadAxis::LeftY : GamepadAxis::RightY;
        return {input.gamepadAxis(x), input.gamepadAxis(y)};
    }
    return {readFloat(input), 0.0f};
}

// Reduces any control to one number. Digital controls give exactly 0 or 1, while triggers and
// sticks pass on the value the InputSystem reports.
float ControlPath::readFloat(const InputSystem& input) const {
    switch (kind) {
        // The key counts only while the program has the focus; the && is evaluated before the ?:
        // choice.
        case Kind::Key: return input.hasFocus() && input.keyDown(name) ? 1.0f : 0.0f;
        case Kind::MouseButton:
            // The mouse reports only its left button as a pointer.
            return name == "leftbutton" && input.pointerHeld(InputSystem::kMousePointer) ? 1.0f : 0.0f;
        case Kind::AnyPress: return input.anyPointerHeld() ? 1.0f : 0.0f;
        case Kind::Trigger:
            return input.gamepadAxis(stick == 0 ? GamepadAxis::LeftTrigger : GamepadAxis::RightTrigger);
        case Kind::PadButton: return input.gamepadButton(name) ? 1.0f : 0.0f;
        case Kind::Stick: {
            const float x = input.gamepadAxis(stick == 0 ? GamepadAxis::LeftX : GamepadAxis::RightX);
            const float y = input.gamepadAxis(stick == 0 ? GamepadAxis::LeftY : GamepadAxis::RightY);
            switch (component) {
                // A whole stick read as one number gives its distance from the centre, without a
                // sign: (0.6, -0.8) gives 1.
                case Component::Vector: return std::sqrt(x * x + y * y);
                case Component::X: return x;
                case Component::Y: return y;
                // The four directions each take one half of an axis and are never negative. With y
                // at -0.4, Up gives 0 and Down gives 0.4.
                case Component::Up: return std::max(0.0f, y);
                case Component::Down: return std::max(0.0f, -y);
                case Component::Left: return std::max(0.0f, -x);
                case Component::Right: return std::max(0.0f, x);
            }
        }
    }
    return 0.0f;
}

}  // namespace eng
