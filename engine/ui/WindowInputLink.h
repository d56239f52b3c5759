#pragma once
// Connects the game window's SDL events to the InputSystem for as long as
// it lives: it subscribes an SdlInputBridge to the window's event listeners
// and unsubscribes when destroyed (the composition root keeps it beside the
// engine, after the window and the input system are added). It also opens
// attached game controllers.
#include "engine/input/SdlInputBridge.h"

namespace eng {
class Window;
}

namespace eng::ui {

class WindowInputLink {
public:
    WindowInputLink(Window& window, InputSystem& input, const ScreenSize& screen);
    ~WindowInputLink();
    WindowInputLink(const WindowInputLink&) = delete;
    WindowInputLink& operator=(const WindowInputLink&) = delete;

    SdlInputBridge& bridge() { return bridge_; }

private:
    Window* window_;
    SdlInputBridge bridge_;
    int listener_ = 0;
};

}  // namespace eng::ui
