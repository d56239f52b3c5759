/*
 * Turns taps and holds into down, move and up events for one pointer id; last_ keeps the position
 * at which the finger will lift.
 */
#include "app/PointerDriver.h"

#include "engine/input/InputSystem.h"
#include "engine/ui/UiElement.h"

namespace app {

namespace {
eng::Vec2 centreOf(const eng::Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }
}  // namespace

void PointerDriver::beginFrame() {
    if (!tapPending_) return;
    input_.pointerUp(id_, last_);
    tapPending_ = false;
}

bool PointerDriver::tap(const eng::ui::UiElement& element) {
    if (tapPending_ || holding_) return false;
    const eng::Rect r = element.screenRect();
    if (r.w <= 0.0f || r.h <= 0.0f) return false;
    last_ = centreOf(r);
    input_.pointerDown(id_, last_);
    tapPending_ = true;
    return true;
}

// The first call presses the centre and then drags; later calls send a move only when the target
// changed. On a 200 by 100 element at the origin, direction (1, 0) drags from (100, 50) to (200,
// 50).
void PointerDriver::hold(const eng::ui::UiElement& element, eng::Vec2 direction) {
    const eng::Rect r = element.screenRect();
    const eng::Vec2 centre = centreOf(r);
    const eng::Vec2 target = centre + eng::Vec2(direction.x * r.w * 0.5f, direction.y * r.h * 0.5f);
    if (!holding_) {
        input_.pointerDown(id_, centre);
        holding_ = true;
        last_ = centre;
    }
    if (target != last_) {
        input_.pointerMove(id_, target);
        last_ = target;
    }
}

void PointerDriver::release() {
    if (!holding_) return;
    input_.pointerUp(id_, last_);
    holding_ = false;
}

}  // namespace app
