#pragma once
// Turns SDL window events into InputSystem injection calls. The window polls
// SDL and hands each event to its listeners; the app adds one that calls
// handle(). The bridge:
//   - keys: SDL key codes to the InputSystem's key names (repeats ignored);
//   - mouse: the left button and motion become pointer kMousePointer;
//     mouse events that SDL synthesises from touches are skipped;
//   - fingers: each SDL finger gets the smallest free pointer id from 0 up
//     while it is down; touch events synthesised from the mouse are skipped;
//   - game controllers: left/right sticks (y flipped so up is +y), triggers
//     and buttons; openGameControllers() opens the ones attached, later
//     ones are opened as they are plugged in;
//   - focus: focus gained and lost.
// Window coordinates (top-left origin, y down, in window units) become
// screen pixels with the origin bottom-left and y up, scaled to the drawable
// size for high-density displays. Without an SDL window (tests) window units
// are taken as pixels and the height from `screen`. SDL is loaded when
// first wanted (SdlApi): controllers or a window event to place.
#include <SDL2/SDL.h>

#include <map>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"

namespace eng {

struct SdlApi;

class SdlInputBridge {
public:
    SdlInputBridge(InputSystem& input, const ScreenSize& screen) : input_(&input), screen_(&screen) {}
    ~SdlInputBridge();
    SdlInputBridge(const SdlInputBridge&) = delete;
    SdlInputBridge& operator=(const SdlInputBridge&) = delete;

    void handle(const SDL_Event& event);
    // Starts SDL's game controller subsystem and opens attached controllers.
    void openGameControllers();

    // The InputSystem's name for an SDL key, or empty for keys it does not know.
    static std::string keyName(SDL_Keycode key);

private:
    Vec2 toScreen(Uint32 windowId, float x, float y) const;
    Vec2 fingerToScreen(float nx, float ny) const;
    int fingerPointer(SDL_FingerID finger, bool allocate);

    InputSystem* input_;
    const ScreenSize* screen_;
    std::map<SDL_FingerID, int> fingers_;
    std::map<SDL_JoystickID, SDL_GameController*> controllers_;
    const SdlApi* sdl_ = nullptr;  // set with the controller subsystem
    bool controllerSubsystem_ = false;
};

}  // namespace eng
