#pragma once
// The build list (index <-> name <-> builder) and scene loading. One scene is
// active at a time, beside the persistent scene that holds objects marked to
// survive loads. An asynchronous load builds the new scene over several
// frames (progress 0 .. 0.9); while activation is held back it waits at 0.9;
// once released, at the end of that step, the old scene's objects are
// disabled and destroyed, the new scene activates and the load is done.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EventList.h"
#include "engine/core/Scene.h"

namespace eng {

class Engine;

struct SceneEntry {
    std::string name;
    std::function<void(Scene&)> build;
};

class SceneLoad {
public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    // Another load took this one's place before it finished (the manager
    // holds one pending load at a time); it will never be done, and its
    // unbuilt scene has been dropped.
    bool superseded() const { return superseded_; }
    bool allowActivation() const { return allowActivation_; }
    void setAllowActivation(bool allow) { allowActivation_ = allow; }
    const std::string& sceneName() const { return scene_ ? scene_->name() : empty_; }
    EventList completed;  // invoked once the new scene is active

private:
    friend class SceneManager;
    std::unique_ptr<Scene> scene_;
    std::size_t stepsDone_ = 0;
    bool built_ = false;
    float progress_ = 0.0f;
    bool allowActivation_ = true;
    bool done_ = false;
    bool superseded_ = false;
    inline static const std::string empty_;
};

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    void setBuildList(std::vector<SceneEntry> entries) { entries_ = std::move(entries); }
    int sceneCount() const { return static_cast<int>(entries_.size()); }
    int indexOf(std::string_view name) const;  // -1 when absent
    const std::string& nameOf(int index) const;
    bool hasScene(int index) const { return index >= 0 && index < sceneCount(); }

    Scene* activeScene() const { return active_.get(); }
    Scene& persistentScene() { return *persistent_; }
    int activeBuildIndex() const { return active_ ? active_->buildIndex() : -1; }

    // Replaces the active scene at the end of the current step. Returns false
    // (and logs) for an unknown scene.
    bool loadScene(int index);
    bool loadScene(std::string_view name);
    std::shared_ptr<SceneLoad> loadSceneAsync(int index);
    std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
    bool loading() const { return static_cast<bool>(pending_); }
    // Objects of the active and persistent scenes, children included (long-run checks).
    std::size_t liveObjectCount() const;

    // An empty scene made active at once (tests and tools).
    Scene& createActiveScene(std::string name);

    // First active object with the tag in the active and persistent scenes.
    SceneObject* findWithTag(std::string_view tag) const;
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;

    // Engine hooks.
    void advanceLoad();   // one piece of building per frame
    void finishStep();    // activation of a released load
    void shutdown();      // destroys every scene (engine teardown)

private:
    void activateLoaded(std::unique_ptr<Scene> scene);
    void supersede(SceneLoad& load);
    std::unique_ptr<Scene> makeScene(int index);

    Engine& engine_;
    std::vector<SceneEntry> entries_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::shared_ptr<SceneLoad> pending_;
    bool immediate_ = false;
};

}  // namespace eng
