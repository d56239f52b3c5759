/*
 * On a physics tick, turns the offset to the target into control inputs for
 * AeroplaneController::Move, using the angles, altitude and speed that the previous Move left. A
 * delayed routine finds the course and picks the first target; trigger hits then move the target
 * along or record the AI's win. Until the course is found, checkPoint returns null and a target
 * already set stays.
 */
#include "flight/AeroplaneAiControl.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Noise.h"
#include "engine/physics/Collider.h"
#include "flight/AeroplaneController.h"
#include "shared/GameLevel.h"
#include "shared/GameManagerState.h"

namespace flight {

namespace {
constexpr float kDeg2Rad = 0.0174532924f;
// A rate for Move, not a setting: at the controller's default change speed of 0.3 the throttle
// gains 0.15 a second.
constexpr float kThrottleInput = 0.5f;
}  // namespace

void AeroplaneAiControl::onCreate() {
    m_AeroplaneController = getComponent<AeroplaneController>();
    // A random noise coordinate per plane, so that planes do not wander in step.
    m_RandomPerlin = engine().random().range(0.0f, 100.0f);
}

void AeroplaneAiControl::onFirstFrame() { startRoutine(findCourse()); }

eng::Routine AeroplaneAiControl::findCourse() {
    co_await eng::WaitSeconds{0.5f};
    eng::SceneObject* course = engine().scenes().findWithTag("Level");
    LevelData = course ? course->getComponent<play::GameLevel>() : nullptr;
    if (eng::SceneObject* target = checkPoint(CheckPointNumber)) m_Target = target;
}

eng::SceneObject* AeroplaneAiControl::checkPoint(int index) const {
    const play::GameLevel* level = LevelData.get();
    if (!level || index < 0 || index >= static_cast<int>(level->CheckPoints.size())) return nullptr;
    return level->CheckPoints[static_cast<std::size_t>(index)].get();
}

void AeroplaneAiControl::onPhysicsTick() {
    AeroplaneController* plane = m_AeroplaneController.get();
    if (!plane) return;
    const eng::SceneObject* target = m_Target.get();
    if (!target) {
        // Zero inputs ask for no throttle change and leave roll and pitch to the auto-level.
        plane->Move(0.0f, 0.0f, 0.0f, 0.0f, false);
        return;
    }
    const float t = static_cast<float>(time().time());
    const float wander = eng::perlinNoise(t * m_LateralWanderSpeed, m_RandomPerlin) * 2.0f - 1.0f;
    const eng::Placement& pose = placement();
    const eng::Vec3 aim = target->placement().position() + (pose.right() * wander) * m_LateralWanderDistance;
    const eng::Vec3 local = pose.inverseTransformPoint(aim);

    const float yawAngle = std::atan2(local.x, local.z);
    // Nose up is negative, as in PitchAngle: a target 100 ahead and 20 above gives about -0.197,
    // so a level plane gets a pitch of about -0.099 at sensitivity 0.5.
    float pitchAngle = -std::atan2(local.y, local.z);
    pitchAngle = std::clamp(pitchAngle, -m_MaxClimbAngle * kDeg2Rad, m_MaxClimbAngle * kDeg2Rad);
    const float pitch = (pitchAngle - plane->PitchAngle()) * m_PitchSensitivity;

    float roll = 0.0f;
    float yaw = 0.0f;
    if (m_TakenOff) {
        const float desiredRoll = std::clamp(yawAngle, -m_MaxRollAngle * kDeg2Rad, m_MaxRollAngle * kDeg2Rad);
        roll = (desiredRoll - plane->RollAngle()) * m_RollSensitivity;
        yaw = yawAngle;
    } else if (plane->Altitude() > m_TakeoffHeight) {
        // Steering starts on the next tick; this one still sends zero roll and yaw.
        m_TakenOff = true;
    }
    const float k = 1.0f + plane->ForwardSpeed() * m_SpeedEffect;
    plane->Move(roll * k, pitch * k, yaw * k, kThrottleInput, false);
}

void AeroplaneAiControl::onTriggerEnter(eng::Collider& other) {
    const eng::SceneObject& o = other.object();
    if (o.compareTag("Check Point")) {
        CheckPointNumber += 1;
        // Past the last check point the old target stays.
        if (eng::SceneObject* next = checkPoint(CheckPointNumber)) m_Target = next;
    } else if (o.compareTag("Finish Point")) {
        play::GameManagerState* gm = play::GameManagerState::instance.get();
        if (gm && !gm->GameWon()) gm->AiWon = true;
    }
}

}  // namespace flight
