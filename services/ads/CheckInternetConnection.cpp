#include "services/ads/CheckInternetConnection.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/platform/PlatformServices.h"

namespace services {

void CheckInternetConnection::onCreate() {
    // One panel for the whole run: a copy brought by a later scene (the
    // start scene loaded again) removes its object, as the other persistent
    // objects do.
    // Only a root object survives scene loads, so the panel's component sits on one.
    for (const auto& root : engine().scenes().persistentScene().roots()) {
        if (!root) continue;
        CheckInternetConnection* other = root->getComponent<CheckInternetConnection>();
        if (other && other != this) {
            object().destroy();
            return;
        }
    }
    object().keepAcrossScenes();
}

void CheckInternetConnection::onFrameTick() {
    eng::SceneObject* panel = Panel.get();
    if (!panel) return;
    const auto* platform = engine().service<eng::PlatformServices>();
    const bool offline = platform && !platform->networkReachable();
    if (panel->activeSelf() != offline) panel->setActive(offline);
}

}  // namespace services
