/*
 * Moves the game between scenes behind a loading panel, through one loader object kept across
 * scene changes. The load calls show the panel and start pass(), the routine that starts the
 * engine's load with activation held back, follows its progress, pauses, and releases the scene.
 * running_ turns away overlapping requests, and the pass number in passes_ keeps a late callback
 * from ending a newer pass. The static helpers use the loader when there is one and the engine
 * directly otherwise.
 */
#include "shared/SceneLoader.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdsCalling.h"

namespace play {

namespace {

void setActive(const eng::Handle<eng::SceneObject>& object, bool active) {
    if (eng::SceneObject* o = object.get()) o->setActive(active);
}

constexpr float kHeldProgress = 0.9f;
constexpr float kFirstWait = 0.1f;
constexpr float kFullPause = 4.0f;

// Equality within single-precision tolerance, as a held-back load reports
// its 0.9 after float arithmetic.
bool approximately(float a, float b) {
    // Near 0.9 the tolerance is about 0.0000009, so 0.9000001 matches and 0.89 does not. The
    // denormal term lets two zeros compare equal, as the test is a strict "less than".
    const float scale = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) < std::max(0.000001f * scale, 8.0f * std::numeric_limits<float>::denorm_min());
}

}  // namespace


void SceneLoader::onCreate() {
    if (SceneLoader* registered = instance.get(); registered && registered != this) {
        // A later visit to the start scene brings a second loader.
        setActive(LoadingPanel, false);
        object().destroy();
        return;
    }
    instance = eng::Handle<SceneLoader>(this);
    object().keepAcrossScenes();
    setActive(LoadingPanel, false);
}

bool SceneLoader::refuse(const std::string& what) const {
    if (!running_) return false;
    eng::Log::debug("SceneLoader: load of {} refused, another scene load is running", what);
    return true;
}

void SceneLoader::ReloadScene() {
    const int index = engine().scenes().activeBuildIndex();
    // Refused before the panel is touched, since the panel then belongs to the running pass.
    if (refuse("build index " + std::to_string(index))) return;
    setActive(LoadingPanel, true);
    startRoutine(AsynchronousLoad(index));
}

void SceneLoader::LoadSceneNo(int index) {
    if (refuse("build index " + std::to_string(index))) return;
    setActive(LoadingPanel, true);
    startRoutine(AsynchronousLoad(index));
}

void SceneLoader::LoadSceneNo(const std::string& name) {
    if (refuse("'" + name + "'")) return;
    setActive(LoadingPanel, true);
    startRoutine(AsynchronousLoad(name));
}

eng::Routine SceneLoader::AsynchronousLoad(int index) { return pass(false, index, std::string()); }

eng::Routine SceneLoader::AsynchronousLoad(std::string name) { return pass(true, -1, std::move(name)); }

void SceneLoader::showProgress(float progress) {
    if (eng::ui::Slider* slider = LoadingSlider.get()) slider->setValue(progress);
    if (eng::ui::Text* text = PersentageText.get())
        text->text = std::to_string(static_cast<int>(progress * 100.0f)) + " %";
}

// The name is taken by value because the routine still reads it after its first wait, when a
// caller's string could be gone.
eng::Routine SceneLoader::pass(bool byName, int index, std::string name) {
    // Tested here as well, because AsynchronousLoad is public and can be started without going
    // through LoadSceneNo.
    if (refuse(byName ? "'" + name + "'" : "build index " + std::to_string(index))) co_return;
    const std::uint64_t id = ++passes_;
    running_ = true;

    showProgress(0.0f);
    co_await eng::WaitRealSeconds{kFirstWait};

    eng::SceneManager& scenes = engine().scenes();
    std::shared_ptr<eng::SceneLoad> op = byName ? scenes.loadSceneAsync(name) : scenes.loadSceneAsync(index);
    _asyncOp = op;
    if (!op) {  // not in the build list; the engine has said so
        endPass(id);
        co_return;
    }
    // Without this the scene could become active as soon as it has loaded, before the full bar,
    // the pause and the ad.
    op->setAllowActivation(false);
    // The pass is over the moment the new scene is active, so that the new
    // scene's own first frame may already ask for the next load.
    op->completed.addListener(eng::Action([self = eng::Handle<SceneLoader>(this), id] {
        if (SceneLoader* loader = self.get()) loader->endPass(id);
    }));
    if (byName) {
        services::AdManager::HideBanner();
        services::AdManager::ShowMREC(services::AdManager::MRECPosition::BottomLeft);
    }

    for (;;) {
        // The completed listener may have ended the pass already; endPass() then does nothing.
        if (op->isDone()) {
            endPass(id);
            co_return;
        }
        if (op->superseded()) {
            eng::Log::debug("SceneLoader: the load was replaced by another one");
            if (byName) services::AdManager::HideMREC();
            endPass(id);
            co_return;
        }
        const float progress = op->progress();
        showProgress(progress);
        if (approximately(kHeldProgress, progress)) {
            if (eng::ui::Slider* slider = LoadingSlider.get()) slider->setValue(1.0f);
            if (eng::ui::Text* text = PersentageText.get()) text->text = "100 %";
            // Four seconds of real time, watched frame by frame so that a pass
            // whose load was replaced meanwhile ends at once, without an ad.
            const double until = time().realtimeSinceStartup() + kFullPause;
            while (time().realtimeSinceStartup() < until && !op->superseded()) co_await eng::NextFrame{};
            // Back to the top of the loop, where the superseded branch hides the MREC and ends the
            // pass.
            if (op->superseded()) continue;
            if (byName) services::AdManager::HideMREC();
            // While the flag is false, this pass skips the interstitial and sets the flag, so the
            // next one asks for it.
            if (services::AdsCalling::WillCallAfterSplash)
                services::AdManager::ShowInterstitial();
            else
                services::AdsCalling::WillCallAfterSplash = true;
            op->setAllowActivation(true);
        }
        co_await eng::NextFrame{};
    }
}

void SceneLoader::onDisable() {
    // Its routine has stopped with it: no pass is running any more.
    running_ = false;
    // Moving the number on makes the stopped pass's listener stale, should its load still complete
    // later.
    ++passes_;
}

void SceneLoader::endPass(std::uint64_t id) {
    // If pass 3 completes when passes_ is already 4, the panel stays up for pass 4. The running_
    // test makes a second call for the same pass harmless.
    if (id != passes_ || !running_) return;  // a later pass owns the panel now
    running_ = false;
    setActive(LoadingPanel, false);
}

void SceneLoader::reloadActive(eng::Engine& engine) {
    // Returns even when the loader refuses, so a request made during a running load is dropped and
    // not passed to the engine.
    if (SceneLoader* loader = instance.get()) {
        loader->ReloadScene();
        return;
    }
    eng::SceneManager& scenes = engine.scenes();
    scenes.loadSceneAsync(scenes.activeBuildIndex());
}

void SceneLoader::loadByName(eng::Engine& engine, const std::string& name) {
    if (SceneLoader* loader = instance.get()) {
        loader->LoadSceneNo(name);
        return;
    }
    engine.scenes().loadSceneAsync(name);
}

void SceneLoader::loadByIndex(eng::Engine& engine, int index) {
    if (SceneLoader* loader = instance.get()) {
        loader->LoadSceneNo(index);
        return;
    }
    // Without a loader the scene changes with no panel, pause or ads.
    engine.scenes().loadSceneAsync(index);
}

}  // namespace play
