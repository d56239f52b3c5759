#pragma once
// The action asset "GameInputs": the keys and gamepad buttons that stand in
// for the HUD's buttons, in one map "Game" of its own (the flight stick's
// "PlaneInputs" stays as it is). Actions, all Buttons:
//   "Continue"  the tap to continue (Enter, Space; pad A, Start)
//   "Board"     the enter-plane button (E, Enter; pad A)
//   "Pause"     pause, and resume while paused (Escape; pad Start)
//   "Nitro"     the nitro button, held (N; pad X, right trigger)
//   "Camera"    the camera-mode button (C; pad Y)
// Built from the content folder's description (kFile); throws
// eng::InputActionError when the file is refused or an action is missing.
#include "engine/input/InputActions.h"

namespace eng {
class DataFolder;
class InputSystem;
}  // namespace eng

namespace play {

class GameInputs {
public:
    static constexpr const char* kFile = "input/GameInputs.json";

    GameInputs(const eng::InputSystem* input, const eng::DataFolder& content);
    GameInputs(const GameInputs&) = delete;
    GameInputs& operator=(const GameInputs&) = delete;

    eng::InputAction& Continue() const { return *continue_; }
    eng::InputAction& Board() const { return *board_; }
    eng::InputAction& Pause() const { return *pause_; }
    eng::InputAction& Nitro() const { return *nitro_; }
    eng::InputAction& Camera() const { return *camera_; }

private:
    eng::InputActionAsset asset_;
    eng::InputActionMap* game_;
    eng::InputAction* continue_;
    eng::InputAction* board_;
    eng::InputAction* pause_;
    eng::InputAction* nitro_;
    eng::InputAction* camera_;
};

}  // namespace play
