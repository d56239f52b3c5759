/*
 * Gathers the planes and way points once after a short wait, then measures on a repeating timer.
 * Each measurement rebuilds the distance list with the player's entry last, and the ranking step
 * relies on that position to tell the player from the AI planes.
 */
#include "play/PlanePositionCheacker.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "shared/GameLevel.h"
#include "play/GameManager.h"

namespace play {

void PlanePositionCheacker::onFirstFrame() { startRoutine(collect()); }

eng::Routine PlanePositionCheacker::collect() {
    co_await eng::WaitSeconds{1.0f};
    GameManager* gm = getComponent<GameManager>();
    if (!gm) co_return;
    // Handles are taken only this once, so AI planes added to the manager later are not measured.
    Player = gm->PlaneObject;
    for (const auto& ai : gm->AiPlanesList) AIs.push_back(ai);
    // Without a level WayPoints stays empty, and CheckDis then returns before measuring.
    if (const GameLevel* level = gm->CurrentGameLevel.get())
        for (const auto& point : level->CheckPoints) WayPoints.push_back(point);
    GetAllObjs = true;
    PlayersDistance.reserve(1 + AIs.size());  // CheckDis refills it every two seconds
    invokeRepeating(&PlanePositionCheacker::CheckDis, 20.0f, 2.0f);
}

void PlanePositionCheacker::CheckDis() {
    const GameManager* gm = getComponent<GameManager>();
    if (!gm || !gm->GameStatus || !GetAllObjs) return;
    const eng::SceneObject* last = WayPoints.empty() ? nullptr : WayPoints.back().get();
    const eng::SceneObject* player = Player.get();
    if (!last || !player) return;  // the course or the plane is gone: nothing to measure
    const eng::Vec3 finish = last->placement().position();

    PlayersDistance.clear();
    PlayersDistance.push_back(glm::distance(player->placement().position(), finish));
    for (const auto& ai : AIs)
        if (const eng::SceneObject* a = ai.get()) PlayersDistance.push_back(glm::distance(a->placement().position(), finish));
    // The player was pushed first, so this moves it to the back: 300, 250, 400 becomes 400, 250,
    // 300. AI planes that are gone were skipped, so the length may vary.
    std::reverse(PlayersDistance.begin(), PlayersDistance.end());
    eng::Log::debug("{}", PlayersDistance.back());
    Calculateposition();
}

void PlanePositionCheacker::Calculateposition() {
    if (PlayersDistance.empty()) return;
    const float p = PlayersDistance.back();
    // Stops short of the last entry, the player's own; with no AI distances the position is
    // unchanged. The first step taken ends the call.
    for (std::size_t i = 0; i + 1 < PlayersDistance.size(); ++i) {
        const float a = PlayersDistance[i];
        if (p < a) {
            PlayerPosition += PlayerPosition >= 1 ? -1 : 1;
            return;
        }
        // Reached when this AI plane is no farther from the finish than the player. A position of
        // 3 is not raised; the loop goes on to the next plane.
        if (PlayerPosition <= 2) {
            PlayerPosition += 1;
            return;
        }
    }
}

}  // namespace play
