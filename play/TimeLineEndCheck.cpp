/*
 * The first frame turns the HUD's canvas off; each tick then waits until the cart's position
 * reaches 1, and only from there adds up time.
 */
#include "play/TimeLineEndCheck.h"

#include "engine/camera/DollyCart.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "play/HUDHandle.h"

namespace play {

namespace {
void setHudCanvas(bool enabled) {
    if (HUDHandle* hud = HUDHandle::instance.get())
        if (eng::ui::Canvas* canvas = hud->getComponent<eng::ui::Canvas>()) canvas->setEnabled(enabled);
}
}  // namespace

void TimeLineEndCheck::onFirstFrame() { setHudCanvas(false); }

void TimeLineEndCheck::onFrameTick() {
    const eng::DollyCart* c = cart.get();
    if (!c || c->position < 1.0f) return;
    // Tested before this frame's time is added, so with frames of 0.25 s the third tick after
    // arrival ends the sequence.
    if (timeElapsed >= 0.5f) {
        object().setActive(false);
        setHudCanvas(true);
    }
    timeElapsed += time().deltaTime();
}

}  // namespace play
