#pragma once
// A scene object: name, tag, layer, an own active flag, a placement, its
// components and its child objects, all owned by it. A scene owns its root
// objects. Destroying is deferred to the end of the engine step.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Placement.h"

namespace eng {

class Scene;
class Engine;

class SceneObject final : public Object {
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    // Enables or disables every component below as the hierarchy's state
    // changes; components of an object activated for the first time are
    // created then.
    void setActive(bool active);

    Placement& placement() { return placement_; }
    const Placement& placement() const { return placement_; }
    Scene& scene() const { return *scene_; }
    Engine& engine() const { return *engine_; }

    SceneObject* parent() const { return parent_; }
    SceneObject& root();
    std::size_t childCount() const { return children_.size(); }
    SceneObject& child(std::size_t index) const { return *children_.at(index); }
    SceneObject* findChild(std::string_view name) const;  // direct child by name
    SceneObject* findDescendant(std::string_view name) const;  // depth first
    const std::vector<std::unique_ptr<SceneObject>>& children() const { return children_; }
    SceneObject& createChild(std::string name);
    // Re-parents (nullptr: becomes a root of its scene). keepWorldPose keeps
    // the world position and rotation; otherwise the local pose is kept.
    void setParent(SceneObject* newParent, bool keepWorldPose = true);

    template <class T, class... Args>
    T& addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // The first T on this object or below it, depth first (self first).
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Calls f on every live (created and enabled) component, on a snapshot so
    // that f may add, disable or destroy components.
    template <class F>
    void forEachLiveComponent(F&& f);

    void destroy();
    bool destroyRequested() const { return destroyRequested_; }
    // Marks this root object to survive scene loads.
    void keepAcrossScenes();

private:
    friend class Scene;
    friend class Engine;
    friend class Component;

    void attachComponent(std::unique_ptr<Component> component);
    void removeComponent(Component& component);
    SceneObject& createChildUnborn(std::string name);  // not live until its template is built
    std::unique_ptr<SceneObject> detach();
    void adoptChild(std::unique_ptr<SceneObject> child);
    void setSceneRecursive(Scene& scene);
    void setLiveRecursive();
    void refreshTree();  // brings every component's state in line with the hierarchy
    void beginTeardownRecursive();
    void destroyComponentsRecursive();

    template <class T>
    void collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool live_ = false;  // part of an activated scene, past its template build
    bool destroyRequested_ = false;
    bool tearingDown_ = false;
    Scene* scene_;
    Engine* engine_;
    SceneObject* parent_ = nullptr;
    Placement placement_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<SceneObject>> children_;
};

// ---- templates ----

template <class T, class... Args>
T& SceneObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    // The engine calls only the ticks the class overrides.
    static_cast<Component&>(ref).ticks_ = Component::ticksOf<T>();
    attachComponent(std::move(component));
    return ref;
}

template <class T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
    return out;
}

template <class T>
void SceneObject::collectInChildren(std::vector<T*>& out, bool includeInactive, bool firstOnly) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_)
        if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) {
            out.push_back(t);
            if (firstOnly) return;
        }
    for (const auto& child : children_) {
        child->collectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, true);
    return out.empty() ? nullptr : out.front();
}

template <class T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    collectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>()) return t;
    return nullptr;
}

template <class T>
T* Component::getComponent() const {
    return object_->getComponent<T>();
}

template <class F>
void SceneObject::forEachLiveComponent(F&& f) {
    std::vector<Handle<Component>> snapshot;
    snapshot.reserve(components_.size());
    for (const auto& c : components_)
        if (c->isLive()) snapshot.emplace_back(c.get());
    for (auto& h : snapshot)
        if (Component* c = h.get(); c && c->isLive()) f(*c);
}

}  // namespace eng
