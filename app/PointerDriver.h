#pragma once
// Drives on-screen widgets the way a finger would, through the input
// system's pointer injection: taps (press this frame, release the next) and
// held drags (a joystick pushed in a direction). One finger per purpose.
#include "engine/math/Types.h"

namespace eng {
class InputSystem;
namespace ui {
class UiElement;
}
}  // namespace eng

namespace app {

class PointerDriver {
public:
    PointerDriver(eng::InputSystem& input, int pointerId) : input_(input), id_(pointerId) {}

    // Call once per frame before the engine steps: finishes a pending tap.
    void beginFrame();

    // Presses the element's centre now; releases it next frame. False when
    // the element has no screen rectangle or a tap is still in progress.
    bool tap(const eng::ui::UiElement& element);

    // Holds the pointer on the element, offset from its centre by `direction`
    // (each component -1..1) times half its size.
    void hold(const eng::ui::UiElement& element, eng::Vec2 direction);
    void release();
    bool holding() const { return holding_; }

private:
    eng::InputSystem& input_;
    int id_;
    bool tapPending_ = false;
    bool holding_ = false;
    eng::Vec2 last_{0.0f};
};

}  // namespace app
