/*
 * Runs scene changes as one pending load that goes through request, build and activation. A
 * request creates an empty inactive scene; advanceLoad() then builds it one piece per call, or
 * finishStep() builds it whole for a direct load. finishStep() also swaps the finished scene in,
 * after the old scene's objects have been destroyed. The persistent scene stands beside this and
 * is not touched by a swap.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Lifetime.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

namespace {
constexpr float kHeldProgress = 0.9f;
}

SceneManager::SceneManager(Engine& engine)
    : engine_(engine), persistent_(std::make_unique<Scene>(engine, "Persistent", -1)) {
    persistent_->active_ = true;
}

SceneManager::~SceneManager() = default;

std::size_t SceneManager::liveObjectCount() const {
    std::size_t count = 0;
    std::vector<const SceneObject*> open;
    for (const Scene* scene : {persistent_.get(), active_.get()})
        if (scene)
            for (const auto& root : scene->roots()) open.push_back(root.get());
    while (!open.empty()) {
        const SceneObject* o = open.back();
        open.pop_back();
        ++count;
        for (const auto& child : o->children()) open.push_back(child.get());
    }
    return count;
}

int SceneManager::indexOf(std::string_view name) const {
    for (int i = 0; i < sceneCount(); ++i)
        if (entries_[static_cast<std::size_t>(i)].name == name) return i;
    return -1;
}

const std::string& SceneManager::nameOf(int index) const {
    static const std::string none;
    return hasScene(index) ? entries_[static_cast<std::size_t>(index)].name : none;
}

// The index is not checked here; callers must have passed it through hasScene().
std::unique_ptr<Scene> SceneManager::makeScene(int index) {
    return std::make_unique<Scene>(engine_, entries_[static_cast<std::size_t>(index)].name, index);
}

bool SceneManager::loadScene(int index) {
    if (!loadSceneAsync(index)) return false;
    // Must follow the call above, which resets the flag. It makes advanceLoad() skip this load and
    // finishStep() build all of it in one go, so the old scene is still active when this returns.
    immediate_ = true;
    return true;
}

bool SceneManager::loadScene(std::string_view name) {
    const int index = indexOf(name);
    if (index < 0) {
        Log::error("CORE: no scene named '{}' in the build list", name);
        return false;
    }
    return loadScene(index);
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(int index) {
    if (!hasScene(index)) {
        Log::error("CORE: no scene with build index {} in the build list", index);
        return nullptr;
    }
    if (pending_) {
        Log::debug("CORE: scene load of '{}' replaced by '{}'", pending_->sceneName(), nameOf(index));
        supersede(*pending_);
    }
    pending_ = std::make_shared<SceneLoad>();
    pending_->scene_ = makeScene(index);
    // An asynchronous request made after a direct one in the same step turns the pending load back
    // into a staged one.
    immediate_ = false;
    return pending_;
}

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const int index = indexOf(name);
    if (index < 0) {
        Log::error("CORE: no scene named '{}' in the build list", name);
        return nullptr;
    }
    return loadSceneAsync(index);
}

Scene& SceneManager::createActiveScene(std::string name) {
    auto scene = std::make_unique<Scene>(engine_, std::move(name), -1);
    Scene& ref = *scene;
    activateLoaded(std::move(scene));
    return ref;
}

void SceneManager::advanceLoad() {
    if (!pending_ || immediate_) return;
    SceneLoad& load = *pending_;
    Scene& scene = *load.scene_;
    if (!load.built_) {
        load.built_ = true;
        entries_[static_cast<std::size_t>(scene.buildIndex())].build(scene);
    } else if (load.stepsDone_ < scene.loadSteps_.size()) {
        scene.loadSteps_[load.stepsDone_++](scene);
    }
    // The builder counts as one unit beside its steps. With 3 steps the total is 4, so progress
    // goes 0.225, 0.45, 0.675 and 0.9 over four calls.
    const std::size_t total = scene.loadSteps_.size() + 1;
    const std::size_t done = load.stepsDone_ + 1;
    load.progress_ = kHeldProgress * static_cast<float>(done) / static_cast<float>(total);
}

void SceneManager::finishStep() {
    if (!pending_) return;
    SceneLoad& load = *pending_;
    if (immediate_) {
        // A direct load builds everything now.
        if (!load.built_) {
            load.built_ = true;
            entries_[static_cast<std::size_t>(load.scene_->buildIndex())].build(*load.scene_);
        }
        while (load.stepsDone_ < load.scene_->loadSteps_.size()) load.scene_->loadSteps_[load.stepsDone_++](*load.scene_);
        load.progress_ = kHeldProgress;
    }
    // A finished load that is held back stays pending and is tested again on each call until
    // activation is allowed.
    const bool built = load.built_ && load.stepsDone_ >= load.scene_->loadSteps_.size();
    if (!built || !(load.allowActivation_ || immediate_)) return;

    // pending_ and immediate_ are cleared before activation because callbacks there may request
    // another scene. That request must start a new load rather than supersede this one, and its
    // flag must not be overwritten afterwards.
    std::shared_ptr<SceneLoad> finished = std::move(pending_);
    immediate_ = false;
    activateLoaded(std::move(finished->scene_));
    finished->progress_ = 1.0f;
    finished->done_ = true;
    finished->completed.invoke();
}

void SceneManager::activateLoaded(std::unique_ptr<Scene> scene) {
    if (active_) {
        // The old scene's objects are disabled, told they are destroyed, then freed.
        for (const auto& root : active_->roots()) root->destroy();
        // destroy() only queues, so the loop above does not change the root list; the queue is
        // emptied here while the old scene is still the active one.
        engine_.flushDestroyed();
        StaticLifetimes::sceneUnloaded();
    }
    active_ = std::move(scene);
    active_->loadSteps_.clear();
    Log::debug("CORE: scene '{}' active", active_->name());
    // Runs once active_ points at the new scene, so component callbacks can reach it through
    // activeScene().
    active_->activate();
}

SceneObject* SceneManager::findWithTag(std::string_view tag) const {
    if (active_)
        if (SceneObject* o = active_->findWithTag(tag)) return o;
    return persistent_->findWithTag(tag);
}

std::vector<SceneObject*> SceneManager::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    if (active_) out = active_->findAllWithTag(tag);
    auto more = persistent_->findAllWithTag(tag);
    out.insert(out.end(), more.begin(), more.end());
    return out;
}

void SceneManager::supersede(SceneLoad& load) {
    // Whoever still holds the replaced load sees that it is over, and the
    // never-activated scene it was building is not kept alive by them.
    load.superseded_ = true;
    load.scene_.reset();
}

// Objects of both scenes are destroyed in one flush before either scene is freed. Afterwards
// persistent_ is null, so persistentScene() and the tag searches must not be called.
void SceneManager::shutdown() {
    if (pending_) supersede(*pending_);
    pending_.reset();
    for (Scene* scene : {active_.get(), persistent_.get()})
        if (scene)
            for (const auto& root : scene->roots()) root->destroy();
    engine_.flushDestroyed();
    active_.reset();
    persistent_.reset();
}

}  // namespace eng
