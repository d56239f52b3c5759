/*
 * Maintains a tree in which each object owns its children and components, and keeps component
 * state in step with it. Until an object is live, changes are only recorded; once it is, attaching
 * a component, switching the active flag or a move that changes the active state leads to
 * refreshState() on the components affected. Moves take the object out as a unique_ptr with
 * detach() and hand it to a new owner. Destruction is queued with the engine, so an object stays
 * in the tree for a while after destroy().
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

SceneObject::SceneObject(Scene& scene, std::string name)
    : name_(std::move(name)), scene_(&scene), engine_(&scene.engine()) {}

SceneObject::~SceneObject() {
    // Children and components go first, deepest first, while this object is
    // still whole for anything they look up in their destructors.
    children_.clear();
    components_.clear();
}

bool SceneObject::activeInHierarchy() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

void SceneObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (live_) refreshTree();
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return *o;
}

SceneObject* SceneObject::findChild(std::string_view name) const {
    for (const auto& c : children_)
        if (c->name_ == name) return c.get();
    return nullptr;
}

SceneObject* SceneObject::findDescendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        if (SceneObject* d = c->findDescendant(name)) return d;
    }
    return nullptr;
}

SceneObject& SceneObject::createChildUnborn(std::string name) {
    auto child = std::make_unique<SceneObject>(*scene_, std::move(name));
    SceneObject& ref = *child;
    child->parent_ = this;
    child->placement_.reparented();
    children_.push_back(std::move(child));
    return ref;
}

SceneObject& SceneObject::createChild(std::string name) {
    SceneObject& ref = createChildUnborn(std::move(name));
    if (live_) {
        ref.live_ = true;
        ref.refreshTree();
    }
    return ref;
}

std::unique_ptr<SceneObject> SceneObject::detach() {
    if (!parent_) return scene_->releaseRoot(*this);
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& c) { return c.get() == this; });
    // The result owns this object, so the caller must keep it: dropping it deletes the object
    // whose method is running. It is moved out before the erase, which would otherwise do the
    // same.
    std::unique_ptr<SceneObject> self = std::move(*it);
    siblings.erase(it);
    parent_ = nullptr;
    placement_.reparented();
    return self;
}

void SceneObject::adoptChild(std::unique_ptr<SceneObject> child) {
    engine_->noteTreeMove();
    child->parent_ = this;
    child->placement_.reparented();
    child->setSceneRecursive(*scene_);
    children_.push_back(std::move(child));
}

// engine_ is left as it was, so the old and new scenes must belong to the same engine.
void SceneObject::setSceneRecursive(Scene& scene) {
    scene_ = &scene;
    for (auto& c : children_) c->setSceneRecursive(scene);
}

void SceneObject::setParent(SceneObject* newParent, bool keepWorldPose) {
    if (newParent == parent_) return;
    // The walk starts at newParent itself, so an object is also refused as its own parent.
    for (SceneObject* p = newParent; p; p = p->parent_)
        if (p == this) {
            Log::error("CORE: cannot make '{}' a child of its own descendant", name_);
            return;
        }
    // Read before detach(), because the world pose depends on the old parent.
    const Vec3 worldPos = placement_.position();
    const Quat worldRot = placement_.rotation();
    const bool wasActive = activeInHierarchy();
    std::unique_ptr<SceneObject> self = detach();
    if (newParent)
        newParent->adoptChild(std::move(self));
    else
        scene_->adoptRoot(std::move(self));
    if (keepWorldPose) {
        placement_.setPosition(worldPos);
        placement_.setRotation(worldRot);
    }
    // An active object moved under an inactive parent goes from true to false here, so its tree is
    // refreshed; a move between two active parents needs no refresh.
    if (live_ && wasActive != activeInHierarchy()) refreshTree();
}

void SceneObject::attachComponent(std::unique_ptr<Component> component) {
    component->object_ = this;
    Component& ref = *component;
    components_.push_back(std::move(component));
    if (live_) ref.refreshState();
}

void SceneObject::removeComponent(Component& component) {
    auto it = std::find_if(components_.begin(), components_.end(),
                           [&](const auto& c) { return c.get() == &component; });
    if (it != components_.end()) components_.erase(it);
}

void SceneObject::setLiveRecursive() {
    live_ = true;
    for (auto& c : children_) c->setLiveRecursive();
}

void SceneObject::refreshTree() {
    // Callbacks may add, remove or re-parent while this runs: walk snapshots,
    // taken into the engine's reused buffers for this nesting depth.
    Engine& e = *engine_;
    // Each nesting level has its own buffer: the outermost call uses index 0 and a child's call
    // index 1 while the outer loop is still running. Buffers are held by pointer, so adding a
    // level does not move one in use.
    if (e.treeDepth_ == e.treeSnapshots_.size()) e.treeSnapshots_.push_back(std::make_unique<Engine::TreeSnapshot>());
    Engine::TreeSnapshot& snap = *e.treeSnapshots_[e.treeDepth_];
    ++e.treeDepth_;
    // Runs on every exit, exceptions included. The next call at this depth appends to the same
    // buffer, so leftovers would be visited again.
    struct DepthGuard {
        Engine& e;
        Engine::TreeSnapshot& snap;
        ~DepthGuard() {
            snap.components.clear();
            snap.children.clear();
            --e.treeDepth_;
        }
    } guard{e, snap};
    for (const auto& c : components_) snap.components.emplace_back(c.get());
    for (auto& h : snap.components)
        if (Component* c = h.get(); c && c->object_ == this) c->refreshState();
    // Taken after the component callbacks, so children they added or moved away are already
    // accounted for.
    for (const auto& c : children_) snap.children.emplace_back(c.get());
    for (auto& h : snap.children)
        if (SceneObject* c = h.get(); c && c->parent_ == this) c->refreshTree();
}

void SceneObject::beginTeardownRecursive() {
    tearingDown_ = true;
    for (auto& c : children_) c->beginTeardownRecursive();
}

void SceneObject::destroyComponentsRecursive() {
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        engine_->scheduler().stopRoutines(c);
        engine_->scheduler().cancelCalls(c);
        if (c.created_) {
            // Cleared first so that a component is not told twice; one that was never created gets
            // no onDestroy() at all.
            c.created_ = false;
            c.onDestroy();
        }
    }
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->destroyComponentsRecursive();
}

void SceneObject::destroy() {
    if (destroyRequested_) return;
    destroyRequested_ = true;
    engine_->queueDestroy(*this);
}

void SceneObject::keepAcrossScenes() {
    if (parent_) {
        Log::error("CORE: only a root object can survive scene loads ('{}')", name_);
        return;
    }
    Scene& persistent = engine_->scenes().persistentScene();
    if (scene_ == &persistent) return;
    // Ownership passes straight from one scene to the other. No refresh follows, as a root's
    // active state does not depend on its scene.
    persistent.adoptRoot(scene_->releaseRoot(*this));
}

}  // namespace eng
