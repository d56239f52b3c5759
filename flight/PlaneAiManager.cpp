/*
 * Grounds the AI planes by zeroing their engine power after a short wait, and later restores it.
 * AIPlanes links the two steps: it receives just the planes that were grounded, so GiveBackSpeed
 * has an effect only after OnStartFun has run.
 */
#include "flight/PlaneAiManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "flight/AeroplaneController.h"
#include "shared/GameManagerState.h"

namespace flight {

void PlaneAiManager::onCreate() { instance = this; }

void PlaneAiManager::onFirstFrame() { startRoutine(holdPlanes()); }

eng::Routine PlaneAiManager::holdPlanes() {
    // The plane list is read after this wait, so planes added to it meanwhile are grounded too.
    co_await eng::WaitSeconds{0.5f};
    GameMan = getComponent<play::GameManagerState>();
    OnStartFun();
}

void PlaneAiManager::OnStartFun() {
    play::GameManagerState* gm = GameMan.get();
    if (!gm) return;
    for (const auto& plane : gm->AiPlanesList) {
        eng::SceneObject* o = plane.get();
        AeroplaneController* controller = o ? o->getComponent<AeroplaneController>() : nullptr;
        if (!controller) continue;
        controller->m_MaxEnginePower = 0.0f;
        AIPlanes.emplace_back(controller);
    }
}

void PlaneAiManager::GiveBackSpeed() {
    for (const auto& plane : AIPlanes) {
        AeroplaneController* controller = plane.get();
        if (!controller) continue;
        eng::Log::debug("AssignSpeed");
        // Drawn separately for each plane, so their powers can differ.
        controller->m_MaxEnginePower = static_cast<float>(engine().random().range(15, 20));
    }
}

}  // namespace flight
