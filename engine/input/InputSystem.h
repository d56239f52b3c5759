#pragma once
// The engine's input devices, kept device-neutral: a keyboard (keys by name),
// pointers (the mouse is pointer kMousePointer and stands in for one finger;
// touch fingers get small ids from 0 up), one gamepad (stick and trigger
// axes, buttons by name) and the window's focus. Everything reaches it
// through the injection calls below: the SDL bridge (SdlInputBridge) turns
// window events into them, and tests and the autoplay bot call them directly.
//
// Positions are screen pixels with the origin at the bottom-left corner and
// y up. Key and button state changes apply at once; pointer presses, moves
// and releases are also queued in order for the UI system, which takes them
// at the start of each frame (takePointerEvents). Nobody taking them is
// fine: the queue keeps only the most recent kMaxQueuedPointerEvents.
//
// It also owns the virtual axis registry (axes()).
//
// Key names are lower case: "a".."z", "0".."9", "space", "enter", "escape",
// "tab", "backspace", "uparrow", "downarrow", "leftarrow", "rightarrow",
// "leftshift", "rightshift", "leftctrl", "rightctrl", "leftalt",
// "rightalt", "f1".."f12"; lookups ignore case. Gamepad button names follow
// the positions on the pad: "buttonsouth", "buttoneast", "buttonwest",
// "buttonnorth", "start", "select", "leftshoulder", "rightshoulder",
// "dpad/up", "dpad/down", "dpad/left", "dpad/right".
//
// Losing focus releases every key and gamepad button and cancels every held
// pointer, so nothing stays stuck while another window has the keyboard.
//
// An observer (setObserver) sees every injection call before it applies and
// may drop it: a replay recorder keeps them, a replay player drops the live
// devices' while it feeds its own.
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/input/AxisRegistry.h"
#include "engine/math/Types.h"

namespace eng {

enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };

// One queued pointer change, for the UI system.
struct PointerInput {
    enum class Kind { Down, Move, Up, Cancel };
    Kind kind = Kind::Move;
    int pointerId = 0;
    Vec2 position{0.0f};
};

// One injection call as an observer sees it. `name` is the key or button
// (as given, not yet lower-cased) and lives only for the call.
struct InputChange {
    enum class Kind { KeyDown, KeyUp, PointerDown, PointerMove, PointerUp, PointerCancel, PadAxis, PadDown, PadUp, Focus };
    Kind kind = Kind::KeyDown;
    std::string_view name;
    int pointerId = 0;
    Vec2 position{0.0f};
    GamepadAxis axis = GamepadAxis::LeftX;
    float value = 0.0f;  // the axis value; for Focus 1 focused, 0 not
};

class InputObserver {
public:
    virtual ~InputObserver() = default;
    // False drops the call.
    virtual bool admit(const InputChange& change) = 0;
};

class InputSystem : public EngineSystem {
public:
    static constexpr int kMousePointer = -1;
    static constexpr std::size_t kMaxQueuedPointerEvents = 1024;

    AxisRegistry& axes() { return axes_; }
    const AxisRegistry& axes() const { return axes_; }

    // ---- keyboard ----
    void pressKey(std::string_view name);
    void releaseKey(std::string_view name);
    bool keyDown(std::string_view name) const;

    // ---- pointers (mouse and fingers) ----
    void pointerDown(int pointerId, Vec2 position);
    // A move of a held pointer, or of the mouse while no button is held (hover).
    void pointerMove(int pointerId, Vec2 position);
    void pointerUp(int pointerId, Vec2 position);
    // The pointer went away without a release (finger cancelled, focus lost).
    void pointerCancel(int pointerId);
    bool pointerHeld(int pointerId) const;
    bool anyPointerHeld() const { return !held_.empty(); }
    // The last known position of a pointer (the mouse keeps one while not
    // pressed); empty for a finger that is not down.
    std::optional<Vec2> pointerPosition(int pointerId) const;
    // The queued pointer changes since the last call, oldest first.
    std::vector<PointerInput> takePointerEvents();
    // The same into `out` (replacing its contents), reusing its storage.
    void takePointerEvents(std::vector<PointerInput>& out);

    // ---- gamepad ----
    // Sticks in -1..1 with up = +y; triggers in 0..1. Values are clamped.
    void setGamepadAxis(GamepadAxis axis, float value);
    float gamepadAxis(GamepadAxis axis) const;
    Vec2 gamepadLeftStick() const { return {gamepadAxis(GamepadAxis::LeftX), gamepadAxis(GamepadAxis::LeftY)}; }
    void pressGamepadButton(std::string_view name);
    void releaseGamepadButton(std::string_view name);
    bool gamepadButton(std::string_view name) const;

    // ---- focus ----
    void setFocus(bool focused);
    bool hasFocus() const { return focused_; }

    // ---- recording hook ----
    // Null removes it; the observer must outlive its registration.
    void setObserver(InputObserver* observer) { observer_ = observer; }

private:
    bool admitted(const InputChange& change) { return !observer_ || observer_->admit(change); }
    void queue(PointerInput::Kind kind, int pointerId, Vec2 position);
    void releaseEverything();

    AxisRegistry axes_;
    std::set<std::string, std::less<>> keys_;
    std::set<std::string, std::less<>> padButtons_;
    float padAxes_[6] = {0, 0, 0, 0, 0, 0};
    std::map<int, Vec2> held_;       // pointers that are down
    std::optional<Vec2> mousePosition_;
    std::deque<PointerInput> pending_;
    bool focused_ = true;
    InputObserver* observer_ = nullptr;
};

// Lower-cases a key or button name (ASCII).
std::string normalizeInputName(std::string_view name);

}  // namespace eng
