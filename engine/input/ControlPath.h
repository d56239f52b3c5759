#pragma once
// A binding's control path, as action descriptions write it:
//   "<Keyboard>/w", "<Keyboard>/space", "<Keyboard>/upArrow"
//   "<Mouse>/leftButton", "<Mouse>/rightButton"
//   "<Touchscreen>/Press" (any finger or the mouse held), "<Touchscreen>/primaryTouch/press",
//   "<Pointer>/press"
//   "<Gamepad>/leftStick", "<Gamepad>/leftStick/x" (also /y, /up, /down, /left, /right),
//   "<Gamepad>/rightStick..." likewise, "<Gamepad>/leftTrigger", "<Gamepad>/rightTrigger",
//   "<Gamepad>/buttonSouth" and the other button names of InputSystem.h
// Device and control names ignore case. parse() throws InputActionError for
// anything else, naming the path.
#include <string>
#include <string_view>

#include "engine/math/Types.h"

namespace eng {

class InputSystem;

struct ControlPath {
    enum class Device { Keyboard, Mouse, Touchscreen, Gamepad };
    enum class Kind {
        Key,          // keyboard key `name`
        MouseButton,  // "leftbutton" / "rightbutton"
        AnyPress,     // any pointer held
        Stick,        // a 2D stick (`stick` 0 = left, 1 = right); `component` picks a part
        Trigger,      // `stick` 0 = left, 1 = right
        PadButton,    // gamepad button `name`
    };
    enum class Component { Vector, X, Y, Up, Down, Left, Right };

    std::string text;  // as written
    Device device = Device::Keyboard;
    Kind kind = Kind::Key;
    std::string name;
    int stick = 0;
    Component component = Component::Vector;

    static ControlPath parse(std::string_view path);

    // The control's current value: 0 or 1 for keys and buttons, -1..1 per
    // stick axis, 0..1 for triggers and stick directions.
    float readFloat(const InputSystem& input) const;
    // A stick as a vector; other controls as (value, 0).
    Vec2 readVector2(const InputSystem& input) const;
    bool isVector() const { return kind == Kind::Stick && component == Component::Vector; }
};

}  // namespace eng
