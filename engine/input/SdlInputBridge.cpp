/*
 * Translates SDL events into InputSystem calls, converting key codes and pad buttons to names and
 * positions to bottom-left screen pixels. handle() is the entry point and sends each event to the
 * matching helper. Two maps carry state between events: fingers_ ties SDL finger ids to small
 * pointer ids, and controllers_ holds the opened pads by joystick instance id. Pads are opened by
 * openGameControllers(), which has to succeed in starting the subsystem once before device-added
 * events have any effect.
 */
#include "engine/input/SdlInputBridge.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/platform/SdlApi.h"

namespace eng {

// Pads are closed before the subsystem that owns them shuts down. sdl_ is set only once that
// subsystem has started, and controllers_ is filled only after that, so neither line uses sdl_
// when controllers were never opened.
SdlInputBridge::~SdlInputBridge() {
    for (auto& [id, pad] : controllers_) sdl_->GameControllerClose(pad);
    if (controllerSubsystem_) sdl_->QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Letters, digits and F1 to F12 are consecutive key codes, so the offset from the first gives the
// name: SDLK_F1 + 4 becomes "f5". A key without a name yields an empty string, which handle()
// takes as a reason to ignore the event.
std::string SdlInputBridge::keyName(SDL_Keycode key) {
    if (key >= SDLK_a && key <= SDLK_z) return std::string(1, static_cast<char>('a' + (key - SDLK_a)));
    if (key >= SDLK_0 && key <= SDLK_9) return std::string(1, static_cast<char>('0' + (key - SDLK_0)));
    if (key >= SDLK_F1 && key <= SDLK_F12) return std::string("f").append(std::to_string(1 + (key - SDLK_F1)));
    switch (key) {
        case SDLK_SPACE: return "space";
        case SDLK_RETURN: case SDLK_KP_ENTER: return "enter";
        case SDLK_ESCAPE: return "escape";
        case SDLK_TAB: return "tab";
        case SDLK_BACKSPACE: return "backspace";
        case SDLK_UP: return "uparrow";
        case SDLK_DOWN: return "downarrow";
        case SDLK_LEFT: return "leftarrow";
        case SDLK_RIGHT: return "rightarrow";
        case SDLK_LSHIFT: return "leftshift";
        case SDLK_RSHIFT: return "rightshift";
        case SDLK_LCTRL: return "leftctrl";
        case SDLK_RCTRL: return "rightctrl";
        case SDLK_LALT: return "leftalt";
        case SDLK_RALT: return "rightalt";
        default: return {};
    }
}

// Mouse events come in window units with y down, while the result is in drawable pixels with y up.
// In an 800x600 window with a 1600x1200 drawable both scales are 2, so (100, 50) becomes (200,
// 1200 - 100) = (200, 1100).
Vec2 SdlInputBridge::toScreen(Uint32 windowId, float x, float y) const {
    float scaleX = 1.0f, scaleY = 1.0f;
    float heightPx = static_cast<float>(screen_->height);
    const SdlApi* sdl = SdlApi::open();  // without SDL there is no window to ask
    if (SDL_Window* window = sdl ? sdl->GetWindowFromID(windowId) : nullptr) {
        int w = 0, h = 0, pw = 0, ph = 0;
        sdl->GetWindowSize(window, &w, &h);
        sdl->GL_GetDrawableSize(window, &pw, &ph);
        // Guards the divisions below. If any size is zero, the scale stays 1 and the flip uses the
        // height from screen_.
        if (w > 0 && h > 0 && pw > 0 && ph > 0) {
            scaleX = static_cast<float>(pw) / static_cast<float>(w);
            scaleY = static_cast<float>(ph) / static_cast<float>(h);
            heightPx = static_cast<float>(ph);
        }
    }
    return {x * scaleX, heightPx - y * scaleY};
}

// SDL gives finger positions as fractions of the window with y down. On a 1000x800 screen (0.25,
// 0.25) becomes (250, 600).
Vec2 SdlInputBridge::fingerToScreen(float nx, float ny) const {
    return {nx * static_cast<float>(screen_->width), (1.0f - ny) * static_cast<float>(screen_->height)};
}

// Returns the pointer id of a finger, giving a new finger the smallest free id when `allocate` is
// set: with 0 and 2 in use it gets 1. An unknown finger otherwise yields -2, since -1 is already
// kMousePointer.
int SdlInputBridge::fingerPointer(SDL_FingerID finger, bool allocate) {
    if (auto it = fingers_.find(finger); it != fingers_.end()) return it->second;
    if (!allocate) return -2;
    int id = 0;
    for (bool taken = true; taken; ++id) {
        taken = std::any_of(fingers_.begin(), fingers_.end(), [&](auto& f) { return f.second == id; });
        // Leaving here skips the loop's ++id, so id still names the free slot.
        if (!taken) break;
    }
    fingers_[finger] = id;
    return id;
}

// Can be called repeatedly: the subsystem starts only once, and each call scans all joysticks
// again. A failure is logged and leaves the members unset, so a later call tries again.
void SdlInputBridge::openGameControllers() {
    if (!controllerSubsystem_) {
        std::string why;
        const SdlApi* sdl = SdlApi::open(&why);
        if (!sdl) {
            Log::error("INPUT: game controllers unavailable: {}", why);
            return;
        }
        if (sdl->InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
            Log::error("INPUT: game controllers unavailable: {}", sdl->GetError());
            return;
        }
        sdl_ = sdl;
        controllerSubsystem_ = true;
    }
    for (int i = 0; i < sdl_->NumJoysticks(); ++i) {
        if (!sdl_->IsGameController(i)) continue;
        if (SDL_GameController* pad = sdl_->GameControllerOpen(i)) {
            SDL_JoystickID id = sdl_->JoystickInstanceID(sdl_->GameControllerGetJoystick(pad));
            // SDL counts opens of the same pad, so a pad already in the map is closed once here to
            // give back the extra reference.
            if (controllers_.count(id)) sdl_->GameControllerClose(pad);
            else controllers_[id] = pad;
        }
    }
}

namespace {

// Names buttons by position, not by label, so A is "buttonsouth". Null means the button has no
// name here and its event is dropped.
const char* padButtonName(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "buttonsouth";
        case SDL_CONTROLLER_BUTTON_B: return "buttoneast";
        case SDL_CONTROLLER_BUTTON_X: return "buttonwest";
        case SDL_CONTROLLER_BUTTON_Y: return "buttonnorth";
        case SDL_CONTROLLER_BUTTON_START: return "start";
        case SDL_CONTROLLER_BUTTON_BACK: return "select";
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "leftshoulder";
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "rightshoulder";
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return "leftstickpress";
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return "rightstickpress";
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "dpad/up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "dpad/down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "dpad/left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "dpad/right";
        default: return nullptr;
    }
}

// The raw range is lopsided: -32768 / 32767 falls just below -1, and the clamp brings it back.
float stickValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

void SdlInputBridge::handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Held keys send repeated downs, which would reach the observer as new presses.
            if (e.key.repeat) return;
            const std::string name = keyName(e.key.keysym.sym);
            if (name.empty()) return;
            if (e.type == SDL_KEYDOWN) input_->pressKey(name);
            else input_->releaseKey(name);
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also reports touches as mouse events. Those are skipped because the finger cases
            // below already deliver them, and a touch would otherwise count as two pointers.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            if (e.type == SDL_MOUSEBUTTONDOWN)
                input_->pointerDown(InputSystem::kMousePointer,
                                    toScreen(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            else
                input_->pointerUp(InputSystem::kMousePointer,
                                  toScreen(e.button.windowID, static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            input_->pointerMove(InputSystem::kMousePointer,
                                toScreen(e.motion.windowID, static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The reverse case: a touch that SDL made up from the mouse, already handled as a
            // mouse event.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const Vec2 at = fingerToScreen(e.tfinger.x, e.tfinger.y);
            // Only a finger going down may claim an id. Motion or release of an unknown finger
            // gets -2 and is dropped below.
            const int id = fingerPointer(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) return;
            if (e.type == SDL_FINGERDOWN) input_->pointerDown(id, at);
            else if (e.type == SDL_FINGERMOTION) input_->pointerMove(id, at);
            else {
                input_->pointerUp(id, at);
                // Frees the id for the next finger, after the release has been sent under it.
                fingers_.erase(e.tfinger.fingerId);
            }
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            const float v = stickValue(e.caxis.value);
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: input_->setGamepadAxis(GamepadAxis::LeftX, v); break;
                // SDL's stick y grows downwards, InputSystem's upwards, hence the minus sign here
                // and for the right stick.
                case SDL_CONTROLLER_AXIS_LEFTY: input_->setGamepadAxis(GamepadAxis::LeftY, -v); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: input_->setGamepadAxis(GamepadAxis::RightX, v); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: input_->setGamepadAxis(GamepadAxis::RightY, -v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input_->setGamepadAxis(GamepadAxis::LeftTrigger, v); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input_->setGamepadAxis(GamepadAxis::RightTrigger, v); break;
                default: break;
            }
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const char* name = padButtonName(e.cbutton.button)) {
                if (e.type == SDL_CONTROLLERBUTTONDOWN) input_->pressGamepadButton(name);
                else input_->releaseGamepadButton(name);
            }
            return;
        case SDL_CONTROLLERDEVICEADDED:
            if (controllerSubsystem_) openGameControllers();
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // For a removal `which` is the joystick instance id, the key of controllers_. A pad
            // that was never opened here is ignored.
            if (auto it = controllers_.find(e.cdevice.which); it != controllers_.end()) {
                sdl_->GameControllerClose(it->second);
                controllers_.erase(it);
                // An axis keeps its last value until it is set again, so a stick held over while
                // unplugging would otherwise stay deflected.
                for (auto axis : {GamepadAxis::LeftX, GamepadAxis::LeftY, GamepadAxis::RightX, GamepadAxis::RightY,
                                  GamepadAxis::LeftTrigger, GamepadAxis::RightTrigger})
                    input_->setGamepadAxis(axis, 0.0f);
            }
            return;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) input_->setFocus(true);
            else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                input_->setFocus(false);
                // setFocus(false) has asked for held pointers to be cancelled, so the finger ids
                // start afresh. A finger still on the glass is ignored until it goes down again.
                fingers_.clear();
            }
            return;
        default: return;
    }
}

}  // namespace eng
