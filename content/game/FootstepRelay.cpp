/*
 * While enabled, listens to the animator on its own object and passes matching step events on to
 * the pilot controller.
 */
#include "content/game/FootstepRelay.h"

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "play/DreloThirdPersonController.h"

namespace content::game {

void FootstepRelay::onEnable() {
    animator_ = getComponent<eng::Animator>();
    if (eng::Animator* a = animator_.get()) a->animationEvent.add(this, &FootstepRelay::onAnimationEvent);
}

void FootstepRelay::onDisable() {
    if (eng::Animator* a = animator_.get()) a->animationEvent.remove(this, &FootstepRelay::onAnimationEvent);
}

void FootstepRelay::onAnimationEvent(const std::string& name) {
    if (name != kEventName) return;
    // Counted before the controller is looked up, so the count rises even when there is none.
    ++steps_;
    if (auto* pilot = getComponent<play::DreloThirdPersonController>()) pilot->PlayFootStep();
}

}  // namespace content::game
