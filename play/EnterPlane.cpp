/*
 * Boarding has two steps. StartEnterPlane sets the scene and gives the player control at once, and
 * RunAfterAnimation, scheduled by it, ends the camera track and reports the plane as active to
 * GameManager. Stairs, animators, HUD and managers are each optional, and a missing one skips only
 * its own part.
 */
#include "play/EnterPlane.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/RigidBody.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "flight/PlaneAiManager.h"
#include "flight/PlaneInfoHud.h"
#include "play/Activation.h"
#include "play/GameManager.h"
#include "play/HUDHandle.h"

namespace play {

void EnterPlane::onCreate() {
    // A kinematic body is not moved by forces or gravity, so the plane stays parked until
    // StartEnterPlane turns this off.
    if (eng::RigidBody* body = getComponent<eng::RigidBody>()) body->setKinematic(true);
    setActive(FollowCamera, false);
}

void EnterPlane::StartEnterPlane(const eng::TemplateRef& pilotFigure) {
    if (HaveAnimation) {
        if (eng::SceneObject* stairs = PlayerStairPos.get(); stairs && pilotFigure) {
            eng::SceneObject& figure = scene().instantiate(*pilotFigure, stairs->placement().position(),
                                                           stairs->placement().rotation());
            figure.setParent(stairs, true);
            if (eng::Animator* a = figure.getComponent<eng::Animator>()) {
                // Root motion lets the animation move the figure's object through the scene
                // instead of only posing it.
                a->applyRootMotion = true;
                if (StairAnimatorController) a->setController(StairAnimatorController);
            }
        }
        if (eng::Animator* s = StairAnimator.get()) s->setBool("Entering", true);
        setActive(CameraTrackParent, true);
    }
    setActive(FollowCamera, true);
    if (auto* control = getComponent<flight::AeroplaneUserControl4Axis>()) control->CanControl = true;
    if (flight::PlaneInfoHud* info = flight::PlaneInfoHud::instance.get()) info->SetPlane(&object());
    if (HUDHandle* hud = HUDHandle::instance.get()) setActive(hud->EnterPlaneButton, false);
    if (eng::RigidBody* body = getComponent<eng::RigidBody>()) body->setKinematic(false);
    if (GameManager* gm = GameManager::instance.get()) gm->TutorialFifthCheck();
    // Scheduled even when HaveAnimation is false, because the delayed step also releases the AI
    // planes and starts the flight phase.
    invoke(&EnterPlane::RunAfterAnimation, animationDelay);
}

void EnterPlane::RunAfterAnimation() {
    if (flight::PlaneAiManager* ai = flight::PlaneAiManager::instance.get()) ai->GiveBackSpeed();
    if (HaveAnimation) setActive(CameraTrackParent, false);
    if (GameManager* gm = GameManager::instance.get()) gm->PlaneActivated();
}

}  // namespace play
