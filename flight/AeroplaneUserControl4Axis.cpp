/*
 * Reads the input axes on a physics tick, converts the roll and pitch sticks into angle errors and
 * passes the result to AeroplaneController::Move. The conversion uses the angles the previous Move
 * stored, so it has to run before the new call. Until CanControl is set, this component neither
 * calls Move nor updates the centre of mass.
 */
#include "flight/AeroplaneUserControl4Axis.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Types.h"
#include "engine/physics/RigidBody.h"
#include "flight/AeroplaneController.h"

namespace flight {

void AeroplaneUserControl4Axis::onCreate() {
    engine().time().setTargetFrameRate(60);
    m_Aeroplane = getComponent<AeroplaneController>();
    rb = getComponent<eng::RigidBody>();
    invertPitch = engine().settings().getInt(kInvertPitchKey, 0) == 1;
}

void AeroplaneUserControl4Axis::onPhysicsTick() {
    if (!CanControl) return;
    AeroplaneController* aeroplane = m_Aeroplane.get();
    if (!aeroplane) return;

    if (eng::SceneObject* com = Com.get())
        if (eng::RigidBody* body = rb.get()) {
            // Every tick, so a moving marker moves the centre of mass. Setting
            // it rebuilds the body's shape, so an unchanged value is not set again.
            const eng::Vec3 centre = placement().inverseTransformPoint(com->placement().position());
            if (body->centerOfMass() != centre) body->setCenterOfMass(centre);
        }

    float roll = 0.0f, pitch = 0.0f;
    if (const eng::InputSystem* input = engine().system<eng::InputSystem>()) {
        const eng::AxisRegistry& axes = input->axes();
        roll = axes.axis(kRollAxis);
        pitch = axes.axis(kPitchAxis);
        if (invertPitch) pitch = -pitch;
        m_AirBrakes = axes.button(kAirBrakesButton);
        m_Yaw = axes.axis(kYawAxis);
        m_Throttle = axes.axis(kThrottleAxis);
    } else {  // no input at all reads as every control untouched
        // Roll and pitch stay 0 too, which the adjustment below turns into a request for level
        // flight.
        m_AirBrakes = false;
        m_Yaw = 0.0f;
        m_Throttle = 0.0f;
    }

    AdjustInputForMobileControls(roll, pitch, m_Throttle);
    aeroplane->Move(roll, pitch, m_Yaw, m_Throttle, m_AirBrakes);
}

void AeroplaneUserControl4Axis::AdjustInputForMobileControls(float& roll, float& pitch, float& throttle) {
    // Dereferenced without a test: the caller has already checked this handle.
    const AeroplaneController& aeroplane = *m_Aeroplane;
    const float intendedRollAngle = roll * maxRollAngle * eng::kDeg2Rad;
    const float intendedPitchAngle = pitch * maxPitchAngle * eng::kDeg2Rad;
    // The error in radians is used directly as the input: half stick asks for 40 degrees (0.698),
    // so at a roll angle of 10 degrees (0.175) the input is about 0.524. Errors beyond 1 radian,
    // about 57 degrees, saturate.
    roll = std::clamp(intendedRollAngle - aeroplane.RollAngle(), -1.0f, 1.0f);
    pitch = std::clamp(intendedPitchAngle - aeroplane.PitchAngle(), -1.0f, 1.0f);
    (void)throttle;  // passes through unchanged
}

}  // namespace flight
