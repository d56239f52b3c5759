#include "flight/AeroplaneController.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Frame.h"
#include "engine/math/Rotation.h"
#include "engine/math/Scalar.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace flight {

namespace {

const eng::Vec3 kWorldUp(0.0f, 1.0f, 0.0f);

eng::Vec3 forwardOf(eng::Quat q) { return eng::rotate(q, eng::Vec3(0.0f, 0.0f, 1.0f)); }
eng::Vec3 rightOf(eng::Quat q) { return eng::rotate(q, eng::Vec3(1.0f, 0.0f, 0.0f)); }
eng::Vec3 upOf(eng::Quat q) { return eng::rotate(q, eng::Vec3(0.0f, 1.0f, 0.0f)); }

}  // namespace

void AeroplaneController::onFirstFrame() {
    m_Rigidbody = getComponent<eng::RigidBody>();
    if (eng::RigidBody* rb = m_Rigidbody.get()) {
        m_OriginalDrag = rb->drag();
        m_OriginalAngularDrag = rb->angularDrag();
    }
    for (const auto& child : object().children())
        for (eng::WheelCollider* wheel : child->getComponentsInChildren<eng::WheelCollider>())
            wheel->setMotorTorque(kWheelMotorTorque);
}

void AeroplaneController::Move(float rollInput, float pitchInput, float yawInput, float throttleInput,
                               bool airBrakes) {
    rollInput_ = rollInput;
    pitchInput_ = pitchInput;
    yawInput_ = yawInput;
    throttleInput_ = throttleInput;
    airBrakes_ = airBrakes;

    eng::RigidBody* rb = m_Rigidbody.get();
    if (!rb) return;  // no body to fly (none on the object, or destroyed)
    const float dt = time().deltaTime();

    ClampInputs();                        // 1
    CalculateRollAndPitchAngles(*rb);     // 2
    AutoLevel();                          // 3
    CalculateForwardSpeed(*rb);           // 4
    ControlThrottle(dt);                  // 5
    CalculateDrag(*rb);                   // 6
    CalculateAerodynamicEffect(*rb, dt);  // 7
    CalculateLinearForces(*rb);           // 8
    CalculateTorque(*rb);                 // 9
    CalculateAltitude(*rb);               // 10
}

void AeroplaneController::ClampInputs() {
    rollInput_ = std::clamp(rollInput_, -1.0f, 1.0f);
    pitchInput_ = std::clamp(pitchInput_, -1.0f, 1.0f);
    yawInput_ = std::clamp(yawInput_, -1.0f, 1.0f);
    throttleInput_ = std::clamp(throttleInput_, -1.0f, 1.0f);
}

void AeroplaneController::CalculateRollAndPitchAngles(const eng::RigidBody& rb) {
    const eng::Quat rotation = rb.rotation();
    eng::Vec3 flatForward = forwardOf(rotation);
    flatForward.y = 0.0f;
    // Nose straight up or down: no horizontal reference, the angles stay.
    if (eng::sqrMagnitude(flatForward) > 0.0f) {
        flatForward = eng::normalized(flatForward);
        const eng::Vec3 localFlatForward = eng::inverseTransformDirection(rotation, flatForward);
        pitchAngle_ = std::atan2(localFlatForward.y, localFlatForward.z);
        const eng::Vec3 flatRight = eng::cross(kWorldUp, flatForward);
        const eng::Vec3 localFlatRight = eng::inverseTransformDirection(rotation, flatRight);
        rollAngle_ = std::atan2(localFlatRight.y, localFlatRight.x);
    }
}

void AeroplaneController::AutoLevel() {
    m_BankedTurnAmount = std::sin(rollAngle_);
    // Only an input of exactly zero hands the axis to the auto-level.
    if (rollInput_ == 0.0f) rollInput_ = -rollAngle_ * m_AutoRollLevel;
    if (pitchInput_ == 0.0f)
        pitchInput_ = -pitchAngle_ * m_AutoPitchLevel - std::fabs(m_BankedTurnAmount * m_BankedTurnAmount * m_AutoTurnPitch);
}

void AeroplaneController::CalculateForwardSpeed(const eng::RigidBody& rb) {
    const eng::Vec3 localVelocity = eng::inverseTransformDirection(rb.rotation(), rb.velocity());
    forwardSpeed_ = std::max(0.0f, localVelocity.z);
}

void AeroplaneController::ControlThrottle(float dt) {
    if (m_Immobilized) throttleInput_ = -0.5f;
    throttle_ = std::clamp(throttle_ + throttleInput_ * dt * m_ThrottleChangeSpeed, 0.0f, 1.0f);
    const float power = bost_ ? m_MaxEnginePower + m_MaxEnginePower : m_MaxEnginePower;
    enginePower_ = throttle_ * power;
}

void AeroplaneController::CalculateDrag(eng::RigidBody& rb) {
    const float extraDrag = eng::magnitude(rb.velocity()) * m_DragIncreaseFactor;
    rb.setDrag(airBrakes_ ? (m_OriginalDrag + extraDrag) * m_AirBrakesEffect : m_OriginalDrag + extraDrag);
    rb.setAngularDrag(m_OriginalAngularDrag * forwardSpeed_);
}

void AeroplaneController::CalculateAerodynamicEffect(eng::RigidBody& rb, float dt) {
    const eng::Vec3 velocity = rb.velocity();
    if (eng::magnitude(velocity) <= 0.0f) return;

    const eng::Vec3 forward = forwardOf(rb.rotation());
    const float alignment = eng::dot(forward, eng::normalized(velocity));
    m_AeroFactor = alignment * alignment;

    const float t = eng::clamp01(forwardSpeed_ * m_AeroFactor * m_AerodynamicEffect * dt);
    rb.setVelocity(velocity + (forward * forwardSpeed_ - velocity) * t);

    const eng::Quat current = rb.rotation();
    const eng::Quat target = eng::lookRotation(rb.velocity(), upOf(current));
    rb.setRotation(eng::slerp(current, target, m_AerodynamicEffect * dt));
}

void AeroplaneController::CalculateLinearForces(eng::RigidBody& rb) {
    const eng::Quat rotation = rb.rotation();
    eng::Vec3 force = enginePower_ * forwardOf(rotation);

    const eng::Vec3 liftDirection = eng::normalized(eng::cross(rb.velocity(), rightOf(rotation)));
    const float zeroLiftFactor =
        m_ZeroLiftSpeed == 0.0f ? 0.0f : eng::clamp01((forwardSpeed_ - m_ZeroLiftSpeed) / (0.0f - m_ZeroLiftSpeed));
    const float liftPower = forwardSpeed_ * forwardSpeed_ * m_Lift * zeroLiftFactor * m_AeroFactor;
    force += liftDirection * liftPower;
    rb.addForce(force, eng::ForceMode::Force);
}

void AeroplaneController::CalculateTorque(eng::RigidBody& rb) {
    const eng::Quat rotation = rb.rotation();
    eng::Vec3 torque(0.0f);
    torque += pitchInput_ * m_PitchEffect * rightOf(rotation);
    torque += yawInput_ * m_YawEffect * (kWorldUp + upOffset);
    torque += (-rollInput_ * m_RollEffect) * (forwardOf(rotation) + forwardOffset);
    torque += m_BankedTurnAmount * m_BankedTurnEffect * upOf(rotation);
    rb.addTorque(torque * forwardSpeed_ * m_AeroFactor, eng::ForceMode::Force);
}

void AeroplaneController::CalculateAltitude(const eng::RigidBody& rb) {
    const eng::Vec3 position = rb.position();
    const eng::Vec3 origin = position - kAltitudeRayLift * kWorldUp;
    // Every layer but the ignore-ray-cast one; triggers as the world's global setting says.
    const eng::PhysicsWorld* world = rb.world();
    eng::RayHit hit;
    if (world && world->raycast(origin, -kWorldUp, eng::kUnlimited, hit, eng::kDefaultRaycastLayers,
                                eng::TriggerQuery::UseGlobal))
        altitude_ = hit.distance + kAltitudeRayLift;
    else
        altitude_ = position.y;
}

}  // namespace flight
