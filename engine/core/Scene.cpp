/*
 * Owns a scene's root objects and decides when their trees start to run. A template is built into
 * an object that is not yet live, so its components are only stored; the tree is then marked live
 * and refreshed in one go. In an inactive scene that last part waits for activate(), which does it
 * for all roots together. Roots change scenes as a unique_ptr, out through releaseRoot() and in
 * through adoptRoot().
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine), name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() { roots_.clear(); }

SceneObject& Scene::createObject(std::string name) {
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    roots_.push_back(std::move(object));
    // No refresh is needed: the new object has no components or children yet, and
    // attachComponent() refreshes each component added later.
    if (active_) ref.live_ = true;
    return ref;
}

SceneObject& Scene::bringToLife(SceneObject& root) {
    if (active_) {
        root.setLiveRecursive();
        root.refreshTree();
    }
    return root;
}

SceneObject& Scene::instantiate(const ObjectTemplate& tmpl) {
    auto object = std::make_unique<SceneObject>(*this, tmpl.name());
    SceneObject& ref = *object;
    roots_.push_back(std::move(object));
    tmpl.build(ref);
    return bringToLife(ref);
}

SceneObject& Scene::instantiate(const ObjectTemplate& tmpl, Vec3 position, Quat rotation) {
    auto object = std::make_unique<SceneObject>(*this, tmpl.name());
    SceneObject& ref = *object;
    roots_.push_back(std::move(object));
    tmpl.build(ref);
    // Set after build() so that it overrides the template's own root pose, and before the tree
    // goes live so that callbacks already see it.
    ref.placement().setPositionAndRotation(position, rotation);
    return bringToLife(ref);
}

SceneObject& Scene::instantiate(const ObjectTemplate& tmpl, SceneObject& parent) {
    SceneObject& ref = parent.createChildUnborn(tmpl.name());
    tmpl.build(ref);
    // Follows the parent, not the scene: under a parent that is still being built the new child
    // stays dormant and goes live with it.
    if (parent.live_) {
        ref.setLiveRecursive();
        ref.refreshTree();
    }
    return ref;
}

SceneObject* Scene::find(std::string_view name) const {
    // All roots are compared before any descendant, so a root named Door wins over a Door nested
    // under an earlier root. Inactive objects are found too.
    for (const auto& r : roots_)
        if (r->name() == name) return r.get();
    for (const auto& r : roots_)
        if (SceneObject* d = r->findDescendant(name)) return d;
    return nullptr;
}

namespace {
void collectTagged(SceneObject& o, std::string_view tag, std::vector<SceneObject*>& out, bool firstOnly) {
    // Cuts off the whole subtree, so children of an object queued for destruction are skipped even
    // when their own flag is unset.
    if (!o.activeInHierarchy() || o.destroyRequested()) return;
    if (o.compareTag(tag)) {
        out.push_back(&o);
        if (firstOnly) return;
    }
    for (const auto& c : o.children()) {
        collectTagged(*c, tag, out, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}
}  // namespace

SceneObject* Scene::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots_) {
        collectTagged(*r, tag, out, true);
        if (!out.empty()) return out.front();
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (const auto& r : roots_) collectTagged(*r, tag, out, false);
    return out;
}

void Scene::activate() {
    // Set first so that roots created by callbacks below go live at once; they are not in the
    // snapshot.
    active_ = true;
    // Everything is marked live first, so that every component of the scene is
    // created and enabled in this pass, before any first frame runs.
    // Roots may leave (survive-load objects) or be added while this runs.
    std::vector<Handle<SceneObject>> snapshot;
    for (const auto& r : roots_) {
        r->setLiveRecursive();
        snapshot.emplace_back(r.get());
    }
    for (auto& h : snapshot)
        if (SceneObject* r = h.get()) r->refreshTree();
}

void Scene::adoptRoot(std::unique_ptr<SceneObject> root) {
    engine_->noteTreeMove();
    root->parent_ = nullptr;
    root->placement_.reparented();
    root->setSceneRecursive(*this);
    roots_.push_back(std::move(root));
}

std::unique_ptr<SceneObject> Scene::releaseRoot(SceneObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& r) { return r.get() == &root; });
    if (it == roots_.end()) return nullptr;
    std::unique_ptr<SceneObject> out = std::move(*it);
    roots_.erase(it);
    return out;
}

}  // namespace eng
