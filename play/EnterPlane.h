#pragma once
// On the player's parked plane: keeps it kinematic until boarding, then plays
// the boarding sequence (pilot figure on the stairs, stairs animation, camera
// track), hands control and the instruments to the plane, and half a second
// later releases the AI planes and starts the flight phase.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ObjectTemplate.h"

namespace eng {
class Animator;
class AnimatorController;
class SceneObject;
}  // namespace eng

namespace play {

class EnterPlane : public eng::Component {
public:
    bool HaveAnimation = true;
    eng::Handle<eng::Animator> StairAnimator;
    eng::Handle<eng::SceneObject> PlayerStairPos;
    std::shared_ptr<const eng::AnimatorController> StairAnimatorController;
    eng::Handle<eng::SceneObject> CameraTrackParent;
    eng::Handle<eng::SceneObject> FollowCamera;
    float animationDelay = 0.5f;

    void onCreate() override;
    void StartEnterPlane(const eng::TemplateRef& pilotFigure);
    void RunAfterAnimation();
};

}  // namespace play
