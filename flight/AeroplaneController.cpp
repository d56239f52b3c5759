#include "flight/AeroplaneController.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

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

// eng::normalized with one division instead of three: Move runs per plane
// per tick and these divisions are most of its arithmetic latency. False
// (and zero) where eng::normalized gives the zero vector. Always inlined: a
// call costs about as much as the arithmetic.
[[gnu::always_inline]] inline bool unit(eng::Vec3 v, eng::Vec3& out) {
    const float length = glm::length(v);
    const bool some = length > eng::kNormalizeEpsilon;
    out = some ? v * (1.0f / length) : eng::Vec3(0.0f);
    return some;
}

// glm::quat_cast of the matrix with columns x, y, z, the same sums in the
// same order; inlined, so the quaternion stays in registers instead of going
// back through the stack in two halves.
[[gnu::always_inline]] inline eng::Quat rotationOfAxes(eng::Vec3 x, eng::Vec3 y, eng::Vec3 z) {
    const float fourX = x.x - y.y - z.z;
    const float fourY = y.y - x.x - z.z;
    const float fourZ = z.z - x.x - y.y;
    const float fourW = x.x + y.y + z.z;
    int biggest = 0;
    float fourBiggest = fourW;
    if (fourX > fourBiggest) {
        fourBiggest = fourX;
        biggest = 1;
    }
    if (fourY > fourBiggest) {
        fourBiggest = fourY;
        biggest = 2;
    }
    if (fourZ > fourBiggest) {
        fourBiggest = fourZ;
        biggest = 3;
    }
    const float big = std::sqrt(fourBiggest + 1.0f) * 0.5f;
    const float mult = 0.25f / big;
    switch (biggest) {
        case 0: return eng::Quat(big, (y.z - z.y) * mult, (z.x - x.z) * mult, (x.y - y.x) * mult);
        case 1: return eng::Quat((y.z - z.y) * mult, big, (x.y + y.x) * mult, (z.x + x.z) * mult);
        case 2: return eng::Quat((z.x - x.z) * mult, (x.y + y.x) * mult, big, (y.z + z.y) * mult);
        default: return eng::Quat((x.y - y.x) * mult, (z.x + x.z) * mult, (y.z + z.y) * mult, big);
    }
}

// eng::lookRotation through unit(); its rare fallbacks are left to it.
[[gnu::always_inline]] inline eng::Quat lookAlong(eng::Vec3 forward, eng::Vec3 up) {
    eng::Vec3 f, right;
    if (!unit(forward, f) || !unit(eng::cross(up, f), right)) return eng::lookRotation(forward, up);
    // Orthonormal axes: their quaternion is a unit one within rounding, and
    // the slerp it feeds is normalised by the body.
    return rotationOfAxes(right, eng::cross(f, right), f);
}

// glm::slerp, cheaper at the small steps Move takes (t about 1e-3, the nose
// near the velocity): a lerp whose weight is scaled by theta / sin(theta),
// about 1 + (1 - cos) / 3, turns by t * theta to within 3e-8 rad while the
// bound below holds (its error is about t * theta^5 / 30 + t^2 * theta^3 / 2),
// and saves an acos and three sines. Left unnormalised: the body normalises.
[[gnu::always_inline]] inline eng::Quat blendToward(eng::Quat from, eng::Quat to, float t) {
    float c = glm::dot(from, to);
    if (c < 0.0f) {
        to = -to;
        c = -c;
    }
    const float d = 1.0f - c;  // theta^2 / 2 to first order
    const float theta2 = d + d;
    const float theta4 = theta2 * theta2;
    if (t <= 1e-3f && t * t * (theta4 * theta4 * theta2) <= 8e-13f) {
        const float w = t * (1.0f + d * (1.0f / 3.0f));
        return from * (1.0f - w) + to * w;
    }
    return glm::slerp(from, to, t);
}

// The body's axes into the state through locals of their own: the state
// itself stays out of memory (a vector stored in pieces by a call and loaded
// whole stalls the load).
template <class State>
[[gnu::always_inline]] inline void readAxes(const eng::RigidBody& rb, State& body) {
    eng::Vec3 right, up, forward;
    rb.axes(right, up, forward);
    body.right = right;
    body.up = up;
    body.forward = forward;
}

// atan2 without its quadrant work where x > 0, which is the steady case: the
// pitch's x is the flat forward's squared length, the roll's is positive
// unless the plane is upside down. There atan2 is the arctangent of the
// ratio (bit for bit with glibc's float functions).
[[gnu::always_inline]] inline float angleOf(float y, float x) { return x > 0.0f ? std::atan(y / x) : std::atan2(y, x); }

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

    BodyState body;
    eng::Vec3 position;
    rb->pose(position, body.rotation);
    readAxes(*rb, body);
    body.velocity = rb->velocity();
    body.speed = glm::length(body.velocity);

    ClampInputs();                              // 1
    CalculateRollAndPitchAngles(body);          // 2
    AutoLevel();                                // 3
    CalculateForwardSpeed(body);                // 4
    ControlThrottle(dt);                        // 5
    CalculateDrag(*rb, body);                   // 6
    CalculateAerodynamicEffect(*rb, body, dt);  // 7
    CalculateLinearForces(*rb, body);           // 8
    CalculateTorque(*rb, body);                 // 9
    CalculateAltitude(*rb, position);           // 10
}

void AeroplaneController::ClampInputs() {
    rollInput_ = std::clamp(rollInput_, -1.0f, 1.0f);
    pitchInput_ = std::clamp(pitchInput_, -1.0f, 1.0f);
    yawInput_ = std::clamp(yawInput_, -1.0f, 1.0f);
    throttleInput_ = std::clamp(throttleInput_, -1.0f, 1.0f);
}

void AeroplaneController::CalculateRollAndPitchAngles(const BodyState& body) {
    const float fx = body.forward.x, fz = body.forward.z;  // the flat forward (y dropped)
    const float flatSquared = fx * fx + fz * fz;
    // Nose straight up or down: no horizontal reference, the angles stay.
    if (flatSquared <= 0.0f) return;
    // Too short to normalise: the zero direction gives zero angles.
    if (flatSquared <= eng::kNormalizeEpsilon * eng::kNormalizeEpsilon) {
        pitchAngle_ = rollAngle_ = rollSine_ = 0.0f;
        return;
    }
    // atan2 does not care for the length, so the flat direction is not
    // normalised; only the local components the angles use are formed. The
    // flat right, cross(worldUp, flat forward), is (fz, 0, -fx).
    pitchAngle_ = angleOf(body.up.x * fx + body.up.z * fz, body.forward.x * fx + body.forward.z * fz);
    const float rollY = body.up.x * fz - body.up.z * fx, rollX = body.right.x * fz - body.right.z * fx;
    rollAngle_ = angleOf(rollY, rollX);
    // sin(atan2(y, x)) without the sine.
    const float rollLength = std::sqrt(rollX * rollX + rollY * rollY);
    rollSine_ = rollLength > 0.0f ? rollY / rollLength : 0.0f;
}

void AeroplaneController::AutoLevel() {
    m_BankedTurnAmount = rollSine_;
    // Only an input of exactly zero hands the axis to the auto-level.
    if (rollInput_ == 0.0f) rollInput_ = -rollAngle_ * m_AutoRollLevel;
    if (pitchInput_ == 0.0f)
        pitchInput_ = -pitchAngle_ * m_AutoPitchLevel - std::fabs(m_BankedTurnAmount * m_BankedTurnAmount * m_AutoTurnPitch);
}

void AeroplaneController::CalculateForwardSpeed(const BodyState& body) {
    forwardSpeed_ = std::max(0.0f, eng::dot(body.forward, body.velocity));
}

void AeroplaneController::ControlThrottle(float dt) {
    if (m_Immobilized) throttleInput_ = -0.5f;
    throttle_ = std::clamp(throttle_ + throttleInput_ * dt * m_ThrottleChangeSpeed, 0.0f, 1.0f);
    const float power = bost_ ? m_MaxEnginePower + m_MaxEnginePower : m_MaxEnginePower;
    enginePower_ = throttle_ * power;
}

void AeroplaneController::CalculateDrag(eng::RigidBody& rb, const BodyState& body) {
    const float extraDrag = body.speed * m_DragIncreaseFactor;
    rb.setDrag(airBrakes_ ? (m_OriginalDrag + extraDrag) * m_AirBrakesEffect : m_OriginalDrag + extraDrag);
    rb.setAngularDrag(m_OriginalAngularDrag * forwardSpeed_);
}

void AeroplaneController::CalculateAerodynamicEffect(eng::RigidBody& rb, BodyState& body, float dt) {
    const eng::Vec3 velocity = body.velocity;
    const float speed = body.speed;
    if (speed <= 0.0f) return;

    const eng::Vec3 forward = body.forward;
    // The dot with the normalised velocity (zero where that would be zero).
    const float alignment = speed > eng::kNormalizeEpsilon ? eng::dot(forward, velocity) / speed : 0.0f;
    m_AeroFactor = alignment * alignment;

    const float t = eng::clamp01(forwardSpeed_ * m_AeroFactor * m_AerodynamicEffect * dt);
    const eng::Vec3 pulled = velocity + (forward * forwardSpeed_ - velocity) * t;
    rb.setVelocity(pulled);
    // What the body now holds: a kinematic body ignores the write.
    if (!rb.isKinematic()) body.velocity = pulled;

    const eng::Quat target = lookAlong(body.velocity, body.up);
    // The body normalises what it is given; its axes are read back from it.
    rb.setRotation(blendToward(body.rotation, target, std::clamp(m_AerodynamicEffect * dt, 0.0f, 1.0f)));
    readAxes(rb, body);
}

void AeroplaneController::CalculateLinearForces(eng::RigidBody& rb, const BodyState& body) {
    eng::Vec3 force = enginePower_ * body.forward;

    eng::Vec3 liftDirection;
    unit(eng::cross(body.velocity, body.right), liftDirection);
    // The field is public and may change between calls: its reciprocal is
    // recomputed only when it does.
    if (m_ZeroLiftSpeed != zeroLiftSpeedSeen_) {
        zeroLiftSpeedSeen_ = m_ZeroLiftSpeed;
        zeroLiftScale_ = m_ZeroLiftSpeed == 0.0f ? 0.0f : 1.0f / (0.0f - m_ZeroLiftSpeed);
    }
    const float zeroLiftFactor =
        m_ZeroLiftSpeed == 0.0f ? 0.0f : eng::clamp01((forwardSpeed_ - m_ZeroLiftSpeed) * zeroLiftScale_);
    const float liftPower = forwardSpeed_ * forwardSpeed_ * m_Lift * zeroLiftFactor * m_AeroFactor;
    force += liftDirection * liftPower;
    rb.addForce(force, eng::ForceMode::Force);
}

void AeroplaneController::CalculateTorque(eng::RigidBody& rb, const BodyState& body) {
    eng::Vec3 torque(0.0f);
    torque += pitchInput_ * m_PitchEffect * body.right;
    torque += yawInput_ * m_YawEffect * (kWorldUp + upOffset);
    torque += (-rollInput_ * m_RollEffect) * (body.forward + forwardOffset);
    torque += m_BankedTurnAmount * m_BankedTurnEffect * body.up;
    rb.addTorque(torque * forwardSpeed_ * m_AeroFactor, eng::ForceMode::Force);
}

void AeroplaneController::CalculateAltitude(const eng::RigidBody& rb, eng::Vec3 position) {
    const eng::Vec3 origin(position.x, position.y - kAltitudeRayLift, position.z);  // 10 below, along world up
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
