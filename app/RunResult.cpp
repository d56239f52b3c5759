/*
 * Sums up a run as JSON by looking at the HUD and the game manager through their static instances.
 * Either may be absent, as before a level loads, and its fields then fall back to none, zero or
 * false.
 */
#include "app/RunResult.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "play/GameManager.h"
#include "play/HUDHandle.h"

namespace app {

namespace {
// An empty handle counts as hidden, and so does an object under an inactive parent.
bool active(const eng::Handle<eng::SceneObject>& o) { return o && o->activeInHierarchy(); }
}  // namespace

const char* const* RunResult::keys() {
    static const char* const names[kKeyCount] = {"result", "stars", "coins", "check_points_passed", "ai_finished_first",
                                                 "simulated_seconds"};
    return names;
}

nlohmann::json RunResult::of(const eng::Engine& engine) {
    const play::HUDHandle* hud = play::HUDHandle::instance.get();
    const play::GameManager* gm = play::GameManager::instance.get();
    std::string result = "none";
    int stars = 0;
    if (hud) {
        // The failed panel is tested first, so a loss stands even if a winning panel shows too.
        if (active(hud->FailedPanel))
            result = "loss";
        else if (active(hud->VictoryPanel) || active(hud->WonPanel))
            result = "win";
        for (const auto& s : hud->Stars) stars += active(s) ? 1 : 0;
    }
    // Stars and coins count only for a win; check points are reported whatever the result.
    return {{"result", result},
            {"stars", result == "win" ? stars : 0},
            {"coins", gm && result == "win" ? gm->currentcoin : 0},
            {"check_points_passed", play::GameManager::StarPick.value()},
            {"ai_finished_first", gm ? gm->AiWon : false},
            {"simulated_seconds", engine.time().time()}};
}

}  // namespace app
