#pragma once
// Shared set-up for the physics tests: an engine on a fake clock with the
// physics system and an active scene, builders for the usual objects, and a
// component that records the trigger and contact callbacks it receives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/SphereCollider.h"

namespace eng::test {

using Journal = std::vector<std::string>;

// Writes "<label> enter <other>", "... exit ...", "... begin ...", "... stay ..."
// and keeps the contacts; optional hooks run inside the callbacks.
class Listener : public Component {
public:
    Listener(Journal& journal, std::string label) : journal_(&journal), label_(std::move(label)) {}

    void onTriggerEnter(Collider& other) override {
        note("enter", other);
        if (onEnter) onEnter(other);
    }
    void onTriggerExit(Collider& other) override { note("exit", other); }
    void onContactBegin(const Contact& contact) override {
        note("begin", *contact.other);
        begins.push_back(contact);
        if (onBegin) onBegin(contact);
    }
    void onContactStay(const Contact& contact) override {
        note("stay", *contact.other);
        stays.push_back(contact);
    }

    std::function<void(Collider&)> onEnter;
    std::function<void(const Contact&)> onBegin;
    std::vector<Contact> begins;
    std::vector<Contact> stays;

private:
    void note(const char* what, Collider& other) { journal_->push_back(label_ + " " + what + " " + other.object().name()); }
    Journal* journal_;
    std::string label_;
};

inline int countOf(const Journal& j, const std::string& entry) {
    int n = 0;
    for (const auto& e : j) n += e == entry;
    return n;
}

struct PhysicsFixture {
    static constexpr float kDt = Time::kFixedStep;

    PhysicsFixture() : engine(makeConfig()) {
        world = &engine.addSystem<PhysicsWorld>();
        scene = &engine.scenes().createActiveScene("Physics");
    }
    static EngineConfig makeConfig() {
        EngineConfig config;
        config.clock = std::make_unique<FakeClock>();
        return config;
    }

    // One frame that runs exactly one physics step.
    void step() { engine.advance(kDt); }
    void steps(int n) {
        for (int i = 0; i < n; ++i) step();
    }

    SceneObject& object(const std::string& name, Vec3 position = Vec3(0.0f)) {
        SceneObject& o = scene->createObject(name);
        o.placement().setPosition(position);
        return o;
    }
    // A dynamic box body (no gravity unless asked).
    RigidBody& boxBody(const std::string& name, Vec3 position, Vec3 size = Vec3(1.0f), float mass = 1.0f,
                       bool gravity = false) {
        SceneObject& o = object(name, position);
        o.addComponent<BoxCollider>(size);
        RigidBody& body = o.addComponent<RigidBody>();
        body.setMass(mass);
        body.setUseGravity(gravity);
        body.setAngularDrag(0.0f);
        return body;
    }
    // A static box, e.g. a floor: `size` wide, its top face at `top`.
    SceneObject& floor(Vec3 centre = Vec3(0.0f, -0.5f, 0.0f), Vec3 size = Vec3(100.0f, 1.0f, 100.0f),
                       const std::string& name = "Floor") {
        SceneObject& o = object(name, centre);
        o.addComponent<BoxCollider>(size);
        return o;
    }
    SceneObject& triggerBox(const std::string& name, Vec3 centre, Vec3 size = Vec3(2.0f)) {
        SceneObject& o = object(name, centre);
        o.addComponent<BoxCollider>(size).setTrigger(true);
        return o;
    }

    Journal journal;  // before the engine: teardown may still write here
    Engine engine;
    PhysicsWorld* world = nullptr;
    Scene* scene = nullptr;
};

}  // namespace eng::test
