#pragma once
// The throttle lever of the flight controls: a vertical on-screen lever that
// writes the registry axis "Vertical", the flight model's throttle *rate*.
//
// Mapping: the lever position is the axis value itself, -1 (bottom) .. +1
// (top), with the middle (a small detent of +-`detent` snaps to 0) holding
// the current throttle setting. Up opens the throttle at the full rate, down
// closes it; the lever stays where it was left, so "full up" keeps the
// engine at full power (and keeps the exhaust running, which needs the axis
// above 0.5). Pressing or dragging on the lever moves it to the pointer; the
// keys Up arrow / left Shift push it up and Down arrow / left Ctrl pull it
// down at `keyRate` per second.
//
// When created it registers its own axis under "Vertical" (taking the name
// over) and sets it to the lever position every frame. It does not give the
// name back when it goes away; the axis keeps its last value, so the plane
// keeps its throttle when the flight controls are hidden at the end of a run.
#include <memory>

#include "engine/ui/UiElement.h"

namespace eng {
class VirtualAxis;
}

namespace flight {

class ThrottleControl : public eng::ui::UiElement {
public:
    static constexpr const char* kAxisName = "Vertical";

    float keyRate = 1.5f;   // lever travel per second while a key is held
    float detent = 0.08f;   // pointer positions this close to the middle snap to 0
    eng::Color trackColor{0.03f, 0.06f, 0.16f, 0.72f};
    eng::Color upColor{0.30f, 0.80f, 0.25f, 1.0f};
    eng::Color downColor{1.00f, 0.60f, 0.10f, 1.0f};
    eng::Color handleColor{1.0f, 1.0f, 1.0f, 1.0f};
    eng::Color outlineColor{1.0f, 1.0f, 1.0f, 0.85f};

    float value() const { return value_; }
    void setValue(float value);  // clamped to -1..1; written to the axis at once
    const std::shared_ptr<eng::VirtualAxis>& axis() const { return axis_; }

    void onCreate() override;
    void onFrameTick() override;
    void draw(eng::ui::UiPainter& painter) override;
    bool consumesDrag() const override { return true; }
    void onPointerDown(const eng::PointerEvent& event) override;
    void onDrag(const eng::PointerEvent& event) override;

private:
    void followPointer(eng::Vec2 screenPoint);

    std::shared_ptr<eng::VirtualAxis> axis_;
    float value_ = 0.0f;
};

}  // namespace flight
