/*
 * Sorts trigger contacts by the other object's tag and passes the outcome to GameManager.
 * StarPick, raised here, is the count from which GameManager later works out the stars, and a
 * finish contact goes through reachFinish, which swaps the planes.
 */
#include "play/CheckPointHandle.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "play/GameManager.h"

namespace play {

void CheckPointHandle::onFirstFrame() { plane = getComponent<flight::AeroplaneUserControl4Axis>(); }

void CheckPointHandle::onTriggerEnter(eng::Collider& other) {
    eng::SceneObject& point = other.object();
    if (point.compareTag("Check Point")) {
        if (GameManager* gm = GameManager::instance.get()) gm->CheckPoint();
        GameManager::StarPick += 1;
        point.setActive(false);
    } else if (point.compareTag("Finish Point")) {
        reachFinish();
    }
}

void CheckPointHandle::reachFinish() {
    GameManager* gm = GameManager::instance.get();
    // This only schedules the result for a few seconds later, so the swap below is seen before the
    // result panel opens.
    if (gm) gm->CallGameEnd(true);
    if (gm && gm->IsLandingTimeline()) {
        eng::SceneObject* cart = gm->EnableLandingTimeline();
        if (cart && VictoryPlanePrefab) {
            eng::SceneObject& victory = scene().instantiate(*VictoryPlanePrefab, *cart);
            // Zero offset and the identity rotation (w comes first) put the plane exactly at the
            // cart's own pose, and as its child it moves along.
            victory.placement().setLocalPosition(eng::Vec3(0.0f));
            victory.placement().setLocalRotation(eng::Quat(1.0f, 0.0f, 0.0f, 0.0f));
            // The cart carries the plane now; its own animation would fight it.
            if (eng::Animator* animator = victory.getComponentInChildren<eng::Animator>(true))
                animator->setEnabled(false);
        }
    } else if (VictoryPlanePrefab) {
        const eng::Placement& here = placement();
        scene().instantiate(*VictoryPlanePrefab, here.position(), here.rotation());
    }
    object().setActive(false);
}

}  // namespace play
