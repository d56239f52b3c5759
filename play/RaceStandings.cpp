#include "play/RaceStandings.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Vector.h"
#include "flight/AeroplaneAiControl.h"
#include "play/GameManager.h"
#include "shared/GameLevel.h"

namespace play {

bool RaceStandings::ahead(const Progress& a, const Progress& b) {
    if (a.finishOrder >= 0 || b.finishOrder >= 0) {
        if (a.finishOrder < 0) return false;
        if (b.finishOrder < 0) return true;
        return a.finishOrder < b.finishOrder;
    }
    if (a.passed != b.passed) return a.passed > b.passed;
    return a.remaining < b.remaining;
}

int RaceStandings::placeOf(const std::vector<Progress>& planes, std::size_t who) {
    if (who >= planes.size()) return 0;
    int place = 1;
    for (std::size_t i = 0; i < planes.size(); ++i)
        if (i != who && ahead(planes[i], planes[who])) ++place;
    return place;
}

void RaceStandings::onLateTick() {
    GameManager* gm = GameManager::instance.get();
    GameLevel* level = gm ? gm->CurrentGameLevel.get() : nullptr;
    if (!gm || !level) return;
    // The run starts with the tap, which brings the course; its time counts
    // scaled time (a pause stops it) until the run ends.
    started_ = true;
    if (!stopped_) runTime_ += time().deltaTime();
    if (!gm->GameStatus) {
        stopped_ = true;
        // The run ends as a win only at the finish line.
        if (gm->GameWon() && player_.finishOrder < 0) player_.finishOrder = finishers_++;
    }
    track(*level);
}

void RaceStandings::track(GameLevel& level) {
    GameManager& gm = *GameManager::instance.get();
    const int finishIndex = static_cast<int>(level.CheckPoints.size()) - 1;
    const eng::SceneObject* finish = level.FinishPoint.get();

    // The player: the first check point still on (the finish is never switched off before the end).
    // Each target's position is read once here for the legs and every plane's distance.
    ringsTotal_ = 0;
    ringsPassed_ = 0;
    int next = -1;
    targets_.resize(level.CheckPoints.size());
    for (int i = 0; i <= finishIndex; ++i) {
        const eng::SceneObject* cp = level.CheckPoints[static_cast<std::size_t>(i)].get();
        Target& target = targets_[static_cast<std::size_t>(i)];
        target.there = cp != nullptr;
        if (!cp) continue;
        target.position = cp->placement().position();
        if (cp == finish) continue;
        ++ringsTotal_;
        if (!cp->activeSelf()) ++ringsPassed_;
        else if (next < 0) next = i;
    }
    if (next < 0) next = std::max(finishIndex, 0);
    if (finishIndex < 0) return;
    // The course still to fly from each target: the legs from it to the finish.
    rest_.resize(static_cast<std::size_t>(finishIndex) + 1);
    rest_[static_cast<std::size_t>(finishIndex)] = 0.0f;
    for (int i = finishIndex - 1; i >= 0; --i) {
        const Target& a = targets_[static_cast<std::size_t>(i)];
        const Target& b = targets_[static_cast<std::size_t>(i) + 1];
        rest_[static_cast<std::size_t>(i)] =
            rest_[static_cast<std::size_t>(i) + 1] + (a.there && b.there ? eng::magnitude(a.position - b.position) : 0.0f);
    }
    const auto remaining = [&](eng::Vec3 from, int aim) {
        const Target& t = targets_[static_cast<std::size_t>(aim)];
        return (t.there ? eng::magnitude(from - t.position) : 0.0f) + rest_[static_cast<std::size_t>(aim)];
    };
    eng::SceneObject* nextTarget = level.CheckPoints[static_cast<std::size_t>(next)].get();
    if (nextTarget_.get() != nextTarget) nextTarget_ = nextTarget;
    const eng::SceneObject* plane = gm.PlaneObject.get();
    player_.passed = ringsPassed_;
    if (plane) player_.remaining = remaining(plane->placement().position(), next);

    // The AI planes: the rings each has flown through (its check point
    // count starts at 1) and the course left from the ring it steers for. A
    // plane that is gone (crashed into something) races no more.
    all_.clear();
    all_.push_back(player_);
    ai_.resize(gm.AiPlanesList.size());
    aiSteering_.resize(gm.AiPlanesList.size());
    std::size_t racing = 0;
    for (std::size_t i = 0; i < gm.AiPlanesList.size(); ++i) {
        eng::SceneObject* ai = gm.AiPlanesList[i].get();
        Progress& p = ai_[i];
        if (!ai) continue;
        // The list of rivals is rewritten only where it changed.
        if (racing == rivals_.size()) rivals_.emplace_back(ai);
        else if (rivals_[racing].get() != ai) rivals_[racing] = ai;
        ++racing;
        AiSteering& steering = aiSteering_[i];
        if (steering.plane != ai || !steering.control) steering = {ai, ai->getComponent<flight::AeroplaneAiControl>()};
        int aim = finishIndex;
        if (const auto* control = steering.control.get()) {
            aim = std::clamp(control->CheckPointNumber, 0, finishIndex);
            p.passed = std::clamp(control->CheckPointNumber - 1, 0, ringsTotal_);
        }
        const eng::Vec3 at = ai->placement().position();
        p.remaining = remaining(at, aim);
        if (p.finishOrder < 0 && finish && aim == finishIndex && eng::magnitude(at - finish->placement().position()) < kFinishRadius)
            p.finishOrder = finishers_++;
        all_.push_back(p);
    }
    rivals_.resize(racing);
    planeCount_ = static_cast<int>(all_.size());
    // After the run the place is the one the player ended with.
    if (!stopped_ || player_.finishOrder >= 0) place_ = placeOf(all_, 0);
}

}  // namespace play
