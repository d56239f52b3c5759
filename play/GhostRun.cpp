/*
 * Flies the best kept run of a level as a ghost while recording the current one. The first frame
 * fixes the start time, the file and the track to fill. Each later tick reads the elapsed game
 * time once, so the ghost's pose and the player's sample belong to the same moment. When the game
 * status drops, recording closes and a faster win is saved over the kept run.
 */
#include "play/GhostRun.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "meta/CarPrefs.h"
#include "meta/Prefs.h"
#include "play/GameManager.h"
#include "play/GhostOptions.h"

namespace play {

void GhostRun::onFirstFrame() {
    const GhostOptions* options = engine().service<GhostOptions>();
    if (!options || options->folder.empty()) return;
    active_ = true;
    recording_ = options->record;
    start_ = engine().time().time();
    file_ = GhostTrack::fileFor(options->folder, scene().name(), GameManager::Level);
    current_.contentHash = options->contentHash;
    current_.plane = meta::CarPrefs::SelectedCarWithin(static_cast<int>(std::max<std::size_t>(Looks.size(), 1)));
    current_.poses.reserve(static_cast<std::size_t>(5.0 * 60.0 / GhostTrack::kSampleSeconds));

    std::string why;
    best_ = GhostTrack::load(file_, options->contentHash, why);
    if (!best_) {
        // A missing file is the usual first run; anything else is worth a line.
        if (std::filesystem::exists(file_)) eng::Log::error("GHOST: {}; the next win replaces it", why);
        return;
    }
    if (!options->show || meta::readInt(kShowGhostKey) == 0 || Looks.empty()) return;
    // The kept plane number can lie past the looks given here: with 3 looks, plane 5 is drawn with
    // index 2. Loading refuses negative numbers, so the cast cannot wrap.
    const std::size_t look = std::min(static_cast<std::size_t>(best_->plane), Looks.size() - 1);
    if (!Looks[look]) return;
    const GhostPose first = best_->at(0.0);
    eng::SceneObject& ghost = scene().instantiate(*Looks[look], first.position, first.rotation);
    ghost.setActive(first.visible);
    ghost_ = &ghost;
    eng::Log::debug("GHOST: flying the best run ({:.2f} s) of {}", best_->finishSeconds, file_.string());
}

void GhostRun::onLateTick() {
    if (!active_) return;
    const double elapsed = engine().time().time() - start_;
    if (eng::SceneObject* ghost = ghost_.get()) {
        const GhostPose pose = best_->at(elapsed);
        if (ghost->activeSelf() != pose.visible) ghost->setActive(pose.visible);
        if (pose.visible) ghost->placement().setPositionAndRotation(pose.position, pose.rotation);
    }
    if (recording_) sample(elapsed);
}

void GhostRun::sample(double elapsed) {
    const GameManager* gm = GameManager::instance.get();
    if (!gm) return;
    if (!gm->GameStatus) {
        finish(elapsed);
        return;
    }
    if (current_.poses.size() >= GhostTrack::kMaxSamples) {
        // At 72000 samples, an hour of flight, recording stops without finish(), so a run that
        // long is not kept.
        recording_ = false;
        return;
    }
    const eng::SceneObject* plane = gm->PlaneObject.get();
    // Pose n stands for n * 0.05 s. A slow tick fills each slot it passed with the same pose: at
    // 0.12 s with one pose stored, slots 1 and 2 are added. A missing or inactive plane still
    // takes a slot, hidden, so that index and time stay tied.
    while (static_cast<double>(current_.poses.size()) * GhostTrack::kSampleSeconds <= elapsed) {
        GhostPose pose;
        if (plane && plane->activeInHierarchy()) {
            pose.position = plane->placement().position();
            pose.rotation = plane->placement().rotation();
            pose.visible = true;
        }
        current_.poses.push_back(pose);
    }
}

void GhostRun::finish(double elapsed) {
    // Cleared before any test, so a level gets one attempt at saving, whether it was won, lost or
    // slower.
    recording_ = false;
    const GameManager* gm = GameManager::instance.get();
    if (!gm->GameWon() || gm->AiWon || current_.poses.empty()) return;
    if (best_ && best_->finishSeconds <= elapsed) return;
    current_.finishSeconds = elapsed;
    std::string why;
    if (current_.save(file_, why))
        eng::Log::debug("GHOST: kept the run of {:.2f} s as the ghost of {}", elapsed, file_.string());
    else
        eng::Log::error("GHOST: {}", why);
}

}  // namespace play
