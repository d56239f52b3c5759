#pragma once
// Steers an AI plane: half throttle toward its current target check point,
// with a Perlin-noise wander to the side, wings level until it has taken off,
// the target stepping on at each check point it flies through, and the level
// marked as won by the AI when it reaches the finish before the player wins.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SceneObject;
}
namespace play {
class GameLevel;
}

namespace flight {

class AeroplaneController;

class AeroplaneAiControl : public eng::Component {
public:
    float m_RollSensitivity = 0.2f;
    float m_PitchSensitivity = 0.5f;
    float m_LateralWanderDistance = 5.0f;
    float m_LateralWanderSpeed = 0.11f;
    float m_MaxClimbAngle = 45.0f;
    float m_MaxRollAngle = 45.0f;
    float m_SpeedEffect = 0.01f;
    float m_TakeoffHeight = 20.0f;
    eng::Handle<eng::SceneObject> m_Target;
    int CheckPointNumber = 1;
    eng::Handle<AeroplaneController> m_AeroplaneController;
    float m_RandomPerlin = 0.0f;
    bool m_TakenOff = false;
    eng::Handle<play::GameLevel> LevelData;

    void onCreate() override;
    void onFirstFrame() override;
    void onPhysicsTick() override;
    void onTriggerEnter(eng::Collider& other) override;

    void SetTarget(eng::SceneObject* target) { m_Target = target; }
    void Reset() { m_TakenOff = false; }

private:
    eng::Routine findCourse();
    eng::SceneObject* checkPoint(int index) const;
};

}  // namespace flight
