#pragma once
// Keys and gamepad buttons for the HUD's buttons (the "GameInputs" map): a
// key press gives the button's object the same press and release a finger
// gives it, so the same listeners run, and only while that button shows.
//   Continue  the tap to continue
//   Board     the enter-plane button
//   Pause     the pause button; while the pause panel shows, its resume button
//   Nitro     held like the nitro button; while the nitro ad button covers
//             it (no charge left), a press of that button
//   Camera    the camera-mode button
// One key press does one thing: Enter on the tap screen continues and does
// not also board. A missing or broken action file leaves the keys unbound
// with an error line; the touch controls work as before.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SceneObject;
}

namespace play {

class GameInputs;
class HUDHandle;

class HudKeys : public eng::Component {
public:
    // A pointer id no finger or mouse uses.
    static constexpr int kKeyPointer = -1000;

    eng::Handle<eng::SceneObject> PauseButton;
    eng::Handle<eng::SceneObject> ResumeButton;
    eng::Handle<eng::SceneObject> NitroButton;
    eng::Handle<eng::SceneObject> NitroAdButton;
    eng::Handle<eng::SceneObject> CameraButton;

    HudKeys();
    ~HudKeys() override;

    void onCreate() override;
    void onFrameTick() override;

    // A press and release on `object`'s centre, to every component on it;
    // false when the object is absent or not showing.
    static bool press(eng::SceneObject* object);

private:
    static void pointerDown(eng::SceneObject& object);
    static void pointerUp(eng::SceneObject& object);

    std::unique_ptr<GameInputs> inputs_;
    eng::Handle<HUDHandle> hud_;
    eng::Handle<eng::SceneObject> heldNitro_;
    bool was_[5] = {false, false, false, false, false};
};

}  // namespace play
