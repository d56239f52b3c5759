/*
 * Copies the key direction to three steering axes and then to event listeners, once per frame.
 * Creation must come first, as it builds the action map that the tick reads.
 */
#include "flight/HandleArrowMovement.h"

#include "engine/core/Engine.h"
#include "engine/data/DataFolder.h"
#include "engine/input/InputSystem.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "flight/SteerAxes.h"

namespace flight {

void HandleArrowMovement::onCreate() {
    eng::InputSystem* system = engine().system<eng::InputSystem>();
    input = std::make_unique<PlaneInputs>(system, eng::DataFolder::of(engine()));
    input->Plane().enable();
    // Listeners have to subscribe after this point or they are dropped.
    GetStickInput->clear();
    inputDirection = eng::Vec2(0.0f, 0.0f);
    if (!system) return;  // no registry to write to
    eng::AxisRegistry& axes = system->axes();
    m_SteerAxisX = claimSteerAxis(axes, AeroplaneUserControl4Axis::kRollAxis);
    m_SteerAxisY = claimSteerAxis(axes, AeroplaneUserControl4Axis::kPitchAxis);
    m_SteerAxisYaw = claimSteerAxis(axes, AeroplaneUserControl4Axis::kYawAxis);
}

void HandleArrowMovement::onFrameTick() {
    inputDirection = input->Direction().readVector2();
    // The axes are claimed together in onCreate or not at all, so testing one covers all three.
    // Without them the event is still raised.
    if (m_SteerAxisX) {
        m_SteerAxisX->update(inputDirection->x);
        m_SteerAxisY->update(inputDirection->y);
        m_SteerAxisYaw->update(inputDirection->x);
    }
    GetStickInput->invoke(inputDirection);
}

}  // namespace flight
