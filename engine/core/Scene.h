#pragma once
// A scene: the root objects it owns, its name and build index. A scene that is
// being loaded is built while inactive (nothing of it runs); when it is
// activated every component in it is created and enabled before any of them
// sees its first frame.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectTemplate.h"
#include "engine/math/Types.h"

namespace eng {

class Engine;
class SceneObject;

class Scene {
public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    Engine& engine() const { return *engine_; }
    bool isActive() const { return active_; }

    // A new root object; in an active scene it is live at once (components
    // added to it are created immediately).
    SceneObject& createObject(std::string name = "Object");

    // Builds a template's tree, places its root, then brings it to life.
    SceneObject& instantiate(const ObjectTemplate& tmpl);  // at the pose the template gives
    SceneObject& instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation);
    SceneObject& instantiate(const ObjectTemplate& tmpl, SceneObject& parent);

    const std::vector<std::unique_ptr<SceneObject>>& roots() const { return roots_; }
    SceneObject* find(std::string_view name) const;  // first root, then depth first
    SceneObject* findWithTag(std::string_view tag) const;  // first active object with the tag
    std::vector<SceneObject*> findAllWithTag(std::string_view tag) const;

    // Extra pieces of work a scene builder leaves for later frames of an
    // asynchronous load (each runs in its own frame, moving the progress).
    void addLoadStep(std::function<void(Scene&)> step) { loadSteps_.push_back(std::move(step)); }

private:
    friend class SceneObject;
    friend class SceneManager;
    friend class Engine;

    SceneObject& bringToLife(SceneObject& root);
    void activate();
    void adoptRoot(std::unique_ptr<SceneObject> root);
    std::unique_ptr<SceneObject> releaseRoot(SceneObject& root);

    Engine* engine_;
    std::string name_;
    int buildIndex_;
    bool active_ = false;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::function<void(Scene&)>> loadSteps_;
};

}  // namespace eng
