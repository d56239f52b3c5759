/*
 * Each frame the action states are polled and compared with the last frame's, so a key acts only
 * on the tick it goes down. At most one such press is spent per frame, tried in a fixed order. A
 * click is a made-up pointer event handed straight to the components of the target object, with no
 * hit test, which is why visibility is checked here first. Nitro differs: its press and release
 * fall on separate frames, linked by the heldNitro_ handle.
 */
#include "play/HudKeys.h"

#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DataFolder.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerEvent.h"
#include "engine/ui/UiElement.h"
#include "play/GameInputs.h"
#include "play/HUDHandle.h"

namespace play {

namespace {

eng::PointerEvent keyEvent(const eng::SceneObject& object) {
    eng::PointerEvent e;
    e.pointerId = HudKeys::kKeyPointer;
    // An object without a UiElement still gets the event, with the position left at its default.
    if (const auto* element = object.getComponent<eng::ui::UiElement>()) {
        const eng::Rect r = element->screenRect();
        e.position = e.pressPosition = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    }
    e.releasedOverPressed = true;
    return e;
}

// The components are copied first: a listener may add or remove some.
std::vector<eng::Component*> liveComponents(const eng::SceneObject& object) {
    std::vector<eng::Component*> out;
    for (const auto& c : object.components())
        if (c->isLive()) out.push_back(c.get());
    return out;
}

bool showing(const eng::SceneObject* o) { return o && o->activeInHierarchy(); }

}  // namespace

HudKeys::HudKeys() = default;
HudKeys::~HudKeys() = default;

void HudKeys::onCreate() {
    hud_ = getComponent<HUDHandle>();
    const eng::InputSystem* input = engine().system<eng::InputSystem>();
    if (!input) return;
    try {
        // If this throws, inputs_ stays null and onFrameTick returns at once on every frame.
        inputs_ = std::make_unique<GameInputs>(input, eng::DataFolder::of(engine()));
    } catch (const std::exception& e) {
        eng::Log::error(std::string("HUD: keys unbound: ") + e.what());
    }
}

void HudKeys::pointerDown(eng::SceneObject& object) {
    const eng::PointerEvent e = keyEvent(object);
    for (eng::Component* c : liveComponents(object)) c->onPointerDown(e);
}

void HudKeys::pointerUp(eng::SceneObject& object) {
    const eng::PointerEvent e = keyEvent(object);
    for (eng::Component* c : liveComponents(object)) c->onPointerUp(e);
}

bool HudKeys::press(eng::SceneObject* object) {
    if (!showing(object)) return false;
    pointerDown(*object);
    pointerUp(*object);
    return true;
}

void HudKeys::onFrameTick() {
    if (!inputs_) return;
    // The order fixes the indexes used below and in was_: 0 continue, 1 board, 2 pause, 3 nitro, 4
    // camera.
    const bool now[5] = {inputs_->Continue().isPressed(), inputs_->Board().isPressed(), inputs_->Pause().isPressed(),
                         inputs_->Nitro().isPressed(), inputs_->Camera().isPressed()};
    bool pressed[5];
    for (int i = 0; i < 5; ++i) {
        // Held over two frames, a key gives true and then false. was_ is updated before the HUD
        // check below, so a key already held when the HUD appears does not count as a fresh press.
        pressed[i] = now[i] && !was_[i];
        was_[i] = now[i];
    }
    HUDHandle* hud = hud_.get();
    if (!hud) return;

    // Set only when a button really took the press, so a key shared by two actions falls through
    // to the next one when the first button is hidden.
    bool used = false;
    if (pressed[0] && hud->TapToContinue) used = press(&hud->TapToContinue->object());
    if (!used && pressed[1]) used = press(hud->EnterPlaneButton.get());
    if (!used && pressed[2]) used = showing(hud->PausePanel.get()) ? press(ResumeButton.get()) : press(PauseButton.get());
    if (!used && pressed[4]) used = press(CameraButton.get());

    // Runs even when another key was used, so a release is not missed. If the nitro button has
    // been hidden meanwhile, the hold is dropped without a release event.
    if (eng::SceneObject* held = heldNitro_.get(); held && (!now[3] || !showing(held))) {
        if (showing(held)) pointerUp(*held);
        heldNitro_ = nullptr;
    }
    if (!used && pressed[3]) {
        // The ad button gets a full click and nothing is held. Only when it is not showing does
        // the nitro button get a press alone, released by the block above on a later tick.
        if (!press(NitroAdButton.get()) && showing(NitroButton.get())) {
            pointerDown(*NitroButton);
            heldNitro_ = NitroButton;
        }
    }
}

}  // namespace play
