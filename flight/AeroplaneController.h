#pragma once
// The flight model of every plane (the player's and the AI's). The plane's
// controlling component calls Move once per physics tick with four control
// inputs and an air-brake flag; Move runs a fixed ten-step pipeline that turns
// them into a throttle setting, drag values, a velocity and heading
// correction, a force and a torque on the plane's rigid body, and an altitude
// reading. Each step reads what the steps before it wrote in the same call;
// velocity and the plane's axes are read again from the rigid body after the
// step that writes them.
//
// Frame: the engine's left-handed world, y up; on the plane z is the nose, x
// the right wing, y up. Angles are radians. Move allocates nothing and makes
// exactly one ray cast.
//
// Depends on: the plane's eng::RigidBody on the same scene object (looked up
// on the first frame) and the wheel colliders below the plane's children.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace eng {
class RigidBody;
}

namespace flight {

class AeroplaneController : public eng::Component {
public:
    // ---- tunable fields, set per plane by its object template ----
    float m_MaxEnginePower = 40.0f;      // engine force at full throttle without boost
    float m_Lift = 0.002f;               // lift coefficient
    float m_ZeroLiftSpeed = 300.0f;      // forward speed at and above which lift is zero
    float m_RollEffect = 1.0f;           // torque scale of the roll input
    float m_PitchEffect = 1.0f;          // torque scale of the pitch input
    float m_YawEffect = 0.2f;            // torque scale of the yaw input
    float m_BankedTurnEffect = 0.5f;     // torque scale of the turn a bank causes by itself
    float m_AerodynamicEffect = 0.02f;   // rate at which velocity and nose are pulled into line
    float m_AutoTurnPitch = 0.5f;        // nose-up pitch that auto-level adds in a bank
    float m_AutoRollLevel = 0.2f;        // gain of the roll auto-level
    float m_AutoPitchLevel = 0.2f;       // gain of the pitch auto-level
    float m_AirBrakesEffect = 3.0f;      // drag multiplier while the air brakes are on
    float m_ThrottleChangeSpeed = 0.3f;  // throttle change per second at full throttle input
    float m_DragIncreaseFactor = 0.001f; // extra linear drag per unit of speed

    // ---- properties: written only by the controller (Bost also by setBost) ----
    float Altitude() const { return altitude_; }
    float Throttle() const { return throttle_; }
    bool Bost() const { return bost_; }
    void setBost(bool bost) { bost_ = bost; }
    bool AirBrakes() const { return airBrakes_; }
    float ForwardSpeed() const { return forwardSpeed_; }
    float EnginePower() const { return enginePower_; }
    float MaxEnginePower() const { return m_MaxEnginePower; }
    float RollAngle() const { return rollAngle_; }
    float PitchAngle() const { return pitchAngle_; }
    float RollInput() const { return rollInput_; }
    float PitchInput() const { return pitchInput_; }
    float YawInput() const { return yawInput_; }
    float ThrottleInput() const { return throttleInput_; }

    // Called once per physics tick by the plane's controlling component.
    // Inputs are nominally -1..1; the throttle input is a rate, not a setting.
    void Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);

    // While immobilised the throttle is driven down whatever the input.
    void Immobilize() { m_Immobilized = true; }
    void Reset() { m_Immobilized = false; }

    // Captures the rigid body and its drag values; gives the wheels their
    // motor torque.
    void onFirstFrame() override;

    static constexpr float kWheelMotorTorque = 0.18f;
    static constexpr float kAltitudeRayLift = 10.0f;  // the ray starts this far below the plane

private:
    // What Move reads of the body: once at the start, and velocity and axes
    // once more after step 7 has written velocity and rotation (later steps
    // see those; only step 7 uses the rotation itself).
    struct BodyState {
        eng::Quat rotation;
        eng::Vec3 right, up, forward;  // the plane's axes in world space
        eng::Vec3 velocity;
        float speed;  // the velocity's length as first read (steps 6 and 7 take it)
    };

    // The pipeline, in call order. Inline (defined with Move, called only
    // there): each runs once per call, and its call would cost about as much
    // as its arithmetic.
    [[gnu::always_inline]] inline void ClampInputs();
    [[gnu::always_inline]] inline void CalculateRollAndPitchAngles(const BodyState& body);
    [[gnu::always_inline]] inline void AutoLevel();
    [[gnu::always_inline]] inline void CalculateForwardSpeed(const BodyState& body);
    [[gnu::always_inline]] inline void ControlThrottle(float dt);
    [[gnu::always_inline]] inline void CalculateDrag(eng::RigidBody& rb, const BodyState& body);
    [[gnu::always_inline]] inline void CalculateAerodynamicEffect(eng::RigidBody& rb, BodyState& body, float dt);
    [[gnu::always_inline]] inline void CalculateLinearForces(eng::RigidBody& rb, const BodyState& body);
    [[gnu::always_inline]] inline void CalculateTorque(eng::RigidBody& rb, const BodyState& body);
    [[gnu::always_inline]] inline void CalculateAltitude(const eng::RigidBody& rb, eng::Vec3 position);

    // Property storage, in the order the properties are listed above.
    float altitude_ = 0.0f;
    float throttle_ = 0.0f;
    bool bost_ = false;
    bool airBrakes_ = false;
    float forwardSpeed_ = 0.0f;
    float enginePower_ = 0.0f;
    float rollAngle_ = 0.0f;
    float pitchAngle_ = 0.0f;
    float rollInput_ = 0.0f;
    float pitchInput_ = 0.0f;
    float yawInput_ = 0.0f;
    float throttleInput_ = 0.0f;

    // Internal state.
    float m_OriginalDrag = 0.0f;
    float m_OriginalAngularDrag = 0.0f;
    float m_AeroFactor = 0.0f;
    bool m_Immobilized = false;
    float m_BankedTurnAmount = 0.0f;
    float rollSine_ = 0.0f;  // sin(rollAngle_), from the angle's own components
    float zeroLiftSpeedSeen_ = 0.0f;  // m_ZeroLiftSpeed that zeroLiftScale_ is for
    float zeroLiftScale_ = 0.0f;      // 1 / -m_ZeroLiftSpeed (0 for a zero speed)
    eng::Handle<eng::RigidBody> m_Rigidbody;

public:
    // World-space offsets bending the axes of the roll torque (added to the
    // plane's forward direction) and of the yaw torque (added to world up).
    // They are not rotated with the plane.
    eng::Vec3 forwardOffset{0.0f, 0.0f, 0.0f};
    eng::Vec3 upOffset{0.0f, 0.0f, 0.0f};
};

}  // namespace flight
