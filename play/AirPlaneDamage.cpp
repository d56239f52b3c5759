/*
 * Judges the plane's physics contacts and lets at most one ending start, a crash or a boundary
 * restart. Both contact callbacks feed the same hit test, and callOnce is the latch they share:
 * whichever ending comes first clears it and shuts out the other.
 */
#include "play/AirPlaneDamage.h"

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Contact.h"
#include "play/Activation.h"
#include "play/GameManager.h"
#include "play/HUDHandle.h"
#include "shared/SceneLoader.h"

namespace play {

void AirPlaneDamage::onContactBegin(const eng::Contact& collision) {
    if (collision.otherObject().compareTag("Boundary") && callOnce) {
        invoke(&AirPlaneDamage::RestartScene, kRestartDelay);
        if (HUDHandle* hud = HUDHandle::instance.get()) setActive(hud->BoundaryWarning, true);
        callOnce = false;
    }
    // Runs after the boundary test has cleared callOnce, so a hard hit on the boundary restarts
    // the scene without also crashing the plane.
    CheckHit(collision);
}

void AirPlaneDamage::onContactStay(const eng::Contact& collision) { CheckHit(collision); }

void AirPlaneDamage::CheckHit(const eng::Contact& collision) {
    if (collision.otherObject().compareTag("AIPlane")) return;
    if (glm::length(collision.impulse) > kCrashImpulse && callOnce) crash();
}

void AirPlaneDamage::crash() {
    // The object lives on until the end of the step and may be hit again by a
    // later contact or physics tick of the same frame: one crash only.
    callOnce = false;

    // The camera must leave the plane before the plane is destroyed, or it would go with its
    // parent.
    if (eng::SceneObject* camera = object().findChild(kFollowCameraName)) camera->setParent(nullptr, true);
    const eng::Vec3 position = placement().position();
    const eng::Quat rotation = placement().rotation();
    if (DestroyParticle) scene().instantiate(*DestroyParticle, position, rotation);
    if (DestroyedPlane) scene().instantiate(*DestroyedPlane, position, rotation);
    if (GameManager* gm = GameManager::instance.get()) gm->CallGameEnd(false);
    object().destroy();
}

void AirPlaneDamage::RestartScene() { SceneLoader::reloadActive(engine()); }

}  // namespace play
