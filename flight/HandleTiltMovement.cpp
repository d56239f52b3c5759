/*
 * Passes the joystick's direction on to three steering axes and then to event listeners, once per
 * frame. Both lookups happen at creation, and a missing input system only disables the axis part.
 */
#include "flight/HandleTiltMovement.h"

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "flight/SteerAxes.h"

namespace flight {

void HandleTiltMovement::onCreate() {
    inputs = getComponent<eng::ui::Joystick>();
    eng::InputSystem* system = engine().system<eng::InputSystem>();
    if (!system) return;  // no registry to write to
    eng::AxisRegistry& axes = system->axes();
    m_SteerAxisX = claimSteerAxis(axes, AeroplaneUserControl4Axis::kRollAxis);
    m_SteerAxisY = claimSteerAxis(axes, AeroplaneUserControl4Axis::kPitchAxis);
    m_SteerAxisYaw = claimSteerAxis(axes, AeroplaneUserControl4Axis::kYawAxis);
}

void HandleTiltMovement::onFrameTick() {
    const eng::ui::Joystick* joystick = inputs.get();
    // Leaves the axes untouched and raises no event, rather than sending a zero direction.
    if (!joystick) return;  // no joystick on this object, or it is gone
    if (m_SteerAxisX) {
        m_SteerAxisX->update(joystick->direction().x);
        m_SteerAxisY->update(joystick->direction().y);
        m_SteerAxisYaw->update(joystick->direction().x);
    }
    // Comes after the axis updates, so a listener that reads the axes finds this frame's values.
    GetStickInput->invoke(joystick->direction());
}

}  // namespace flight
