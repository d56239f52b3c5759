/*
 * Resolves a link when created and opens it on a press of the button on the same object.
 */
#include "meta/MoreGames.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/ui/Button.h"

namespace meta {

void MoreGames::onCreate() {
    // A link set by scene content wins over the platform's page.
    if (!MoreGamesLink.empty()) return;
    if (auto* platform = engine().service<eng::PlatformServices>())
        MoreGamesLink = platform->config().developerPageUrl();
}

void MoreGames::onFirstFrame() {
    if (auto* button = getComponent<eng::ui::Button>()) button->onClick.addListener(this, &MoreGames::MoreGameOpen);
}

void MoreGames::MoreGameOpen() {
    auto* platform = engine().service<eng::PlatformServices>();
    // The link is still empty if creation found no platform services, so both are checked at the
    // press.
    if (!platform || MoreGamesLink.empty()) {
        eng::Log::error("MORE GAMES: no link or no platform services to open it");
        return;
    }
    platform->openUrl(MoreGamesLink);
}

}  // namespace meta
