/*
 * The stored key decides the start: if present, the next scene loads at once; if not, the panel
 * waits for Accept or Decline, which share one path.
 */
#include "play/GameInitializer.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "shared/SceneLoader.h"
#include "services/analytics/sdk/gameanalytics/GameAnalytics.h"

namespace play {

namespace {
constexpr int kAfterConsentScene = 1;
}

void GameInitializer::onFirstFrame() {
    engine().time().setTargetFrameRate(60);
    if (auto* analytics = engine().service<gameanalytics::GameAnalytics>()) analytics->Initialize();
    if (engine().settings().hasKey(kConsentKey)) {
        object().setActive(false);
        SceneLoader::loadByIndex(engine(), kAfterConsentScene);
        return;
    }
    object().setActive(true);
}

void GameInitializer::Accept() { answered(); }

void GameInitializer::Decline() { answered(); }

// Stored before the load so that later starts skip the question; onFirstFrame tests only that the
// key exists, not its value.
void GameInitializer::answered() {
    engine().settings().setInt(kConsentKey, 1);
    SceneLoader::loadByIndex(engine(), kAfterConsentScene);
}

}  // namespace play
