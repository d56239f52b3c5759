/*
 * Keeps its object across scenes and compares the panel with the network state each frame,
 * switching it only on a change; without a platform service it counts as online.
 */
#include "services/ads/CheckInternetConnection.h"

#include "engine/core/Engine.h"
#include "engine/platform/PlatformServices.h"

namespace services {

void CheckInternetConnection::onCreate() { object().keepAcrossScenes(); }

void CheckInternetConnection::onFrameTick() {
    eng::SceneObject* panel = Panel.get();
    if (!panel) return;
    const auto* platform = engine().service<eng::PlatformServices>();
    const bool offline = platform && !platform->networkReachable();
    if (panel->activeSelf() != offline) panel->setActive(offline);
}

}  // namespace services
