#pragma once
// The pilot on foot: walks with the on-screen joystick relative to the camera's
// heading, turns with critically damped smoothing, falls under gravity, drives
// the walking animation's "Magnitude", and offers the enter-plane button while
// standing in a plane's trigger volume. The walking animation's event
// "PlayFootStep" plays the footstep sound.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/Types.h"

namespace eng {
class AudioSource;
class CharacterMover;
class Animator;
namespace ui { class Joystick; }
class SceneObject;
}  // namespace eng

namespace play {

class DreloThirdPersonController : public eng::Component {
public:
    eng::Handle<eng::AudioSource> FootStep;
    eng::Handle<eng::CharacterMover> Player;
    eng::Vec2 Direction{0.0f};
    eng::Handle<eng::Animator> animator;
    eng::Handle<eng::SceneObject> Cam;
    eng::Vec3 velocity{0.0f};
    float CurrentSpeed = 0.0f;
    float Horizontal = 0.0f;
    float Vertical = 0.0f;
    float InputMagnitude = 0.0f;
    float SmoothInputMagnitude = 0.0f;
    float TurnSmoothTime = 0.1f;
    float TurnSmoothVelocity = 0.0f;
    bool isGrounded = false;
    int Speed = 10;
    float Acceleration = 4.0f;
    float Gravity = -9.81f;
    eng::Vec3 GroundCheckOffset{0.0f};
    float Radius = 0.4f;
    eng::TemplateRef PlayerObjectForAnimation;
    eng::Handle<eng::ui::Joystick> stick;
    float timeElapsed = 0.0f;
    eng::Event<eng::Vec2> tutorialMoveAction;

    void onCreate() override;
    void onFirstFrame() override;
    void onFrameTick() override;
    void onTriggerEnter(eng::Collider& other) override;
    void onTriggerExit(eng::Collider& other) override;

    void GetInputs();
    void SetAnimations();
    void EnterPlanePressed();
    void PlayFootStep();

private:
    void onAnimationEvent(const std::string& name);
    void groundCheck();
    void walk(float dt);
    void fall(float dt);
};

}  // namespace play
