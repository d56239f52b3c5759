#pragma once
// The player's flight controls, on the player's plane next to its
// AeroplaneController and rigid body. Every physics tick, once the pilot has
// boarded (CanControl), it reads the five flight controls from the virtual
// input-axis registry, turns the roll and pitch sticks into attitude-seeking
// inputs (the stick asks for a bank and pitch angle, not a rate) and calls
// the flight model's Move.
//
// Registry names: "Mouse X" (roll stick), "Mouse Y" (pitch stick),
// "Horizontal" (yaw), "Vertical" (throttle rate), "Fire1" (air brakes).
// An axis nobody set reads 0, a button nobody pressed reads released.
//
// The stored "InvertPitch" (1: on) turns the pitch stick round for players
// who push forward to climb; it is read when the plane is created, since the
// setting changes only in the menu.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class RigidBody;
class SceneObject;
}  // namespace eng

namespace flight {

class AeroplaneController;

class AeroplaneUserControl4Axis : public eng::Component {
public:
    static constexpr const char* kRollAxis = "Mouse X";
    static constexpr const char* kPitchAxis = "Mouse Y";
    static constexpr const char* kYawAxis = "Horizontal";
    static constexpr const char* kThrottleAxis = "Vertical";
    static constexpr const char* kAirBrakesButton = "Fire1";
    static constexpr const char* kInvertPitchKey = "InvertPitch";

    eng::Handle<eng::RigidBody> rb;        // the plane's rigid body, looked up when created
    float maxRollAngle = 80.0f;            // degrees of bank a full roll stick asks for
    float maxPitchAngle = 80.0f;           // degrees of pitch a full pitch stick asks for
    eng::Handle<eng::SceneObject> Com;     // optional marker of the centre of mass

private:
    eng::Handle<AeroplaneController> m_Aeroplane;
    float m_Throttle = 0.0f;
    bool m_AirBrakes = false;
    float m_Yaw = 0.0f;

public:
    // Set by the boarding; never reset during a level run.
    bool CanControl = false;
    bool invertPitch = false;  // from "InvertPitch" when created

    void onCreate() override;
    void onPhysicsTick() override;

private:
    // Rewrites roll and pitch in place into the difference between the angle
    // the stick asks for and the plane's current angle, clamped to -1..1.
    // The throttle passes through unchanged.
    void AdjustInputForMobileControls(float& roll, float& pitch, float& throttle);
};

}  // namespace flight
