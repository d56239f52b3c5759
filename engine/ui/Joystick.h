#pragma once
// The on-screen joystick: a round base with a knob. While a pointer that
// pressed on it is held, direction() is the pointer's offset from the
// base's centre divided by the base's radius (times handleRange), cut to
// length 1; it follows that pointer wherever it goes until released, then
// reads (0, 0). Other pointers pressing on it meanwhile are ignored.
//
// Without a touch it also takes a gamepad's left stick (past
// gamepadDeadZone, cut to length 1) and the keys W, A, S, D (a diagonal
// reads at length 1), but only while the window has the focus. A touch wins
// over the pad, the pad over the keys. deadZone zeroes small touch offsets.
#include "engine/ui/UiElement.h"

namespace eng::ui {

class Joystick : public UiElement {
public:
    float handleRange = 1.0f;
    float deadZone = 0.0f;
    bool useKeyboard = true;
    bool useGamepad = true;
    float gamepadDeadZone = 0.15f;
    Color baseColor{0.03f, 0.06f, 0.16f, 0.45f};
    Color ringColor{1.0f, 1.0f, 1.0f, 0.55f};
    Color knobColor{1.0f, 1.0f, 1.0f, 0.95f};
    Color knobAccent{0.16f, 0.62f, 0.98f, 1.0f};

    Vec2 direction() const;
    bool held() const { return pointer_ != kNone; }

    void draw(UiPainter& painter) override;
    bool hitTest(Vec2 screenPoint) const override;
    bool consumesDrag() const override { return true; }
    void onPointerDown(const PointerEvent& event) override;
    void onDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onDisable() override;

private:
    static constexpr int kNone = -1000;
    void follow(Vec2 screenPoint);

    int pointer_ = kNone;
    Vec2 touch_{0.0f};
};

}  // namespace eng::ui
