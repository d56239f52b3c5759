#pragma once
// A stick producer reading the on-screen joystick on its own scene object.
// Every frame it writes the joystick's direction into the registry axes
// "Mouse X" (x), "Mouse Y" (y) and "Horizontal" (x again) and raises its own
// GetStickInput with it; the direction is read afresh for each of them.
//
// When created it looks the joystick up, then claims the three axis names
// with axes of its own (see SteerAxes.h); it does not give them back when it
// goes away.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "engine/input/AxisRegistry.h"
#include "engine/math/Types.h"

namespace eng::ui {
class Joystick;
}

namespace flight {

class HandleTiltMovement : public eng::Component {
public:
    std::shared_ptr<eng::VirtualAxis> m_SteerAxisX;    // "Mouse X"
    std::shared_ptr<eng::VirtualAxis> m_SteerAxisY;    // "Mouse Y"
    std::shared_ptr<eng::VirtualAxis> m_SteerAxisYaw;  // "Horizontal"
    eng::Handle<eng::ui::Joystick> inputs;             // looked up when created

    // Raised every frame with the joystick's direction (a separate event
    // from HandleArrowMovement's).
    static inline eng::SceneStatic<eng::Event<eng::Vec2>> GetStickInput;

    void onCreate() override;
    void onFrameTick() override;
};

}  // namespace flight
