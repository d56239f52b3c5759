#pragma once
// Shared set-up for the flight tests: an engine on a fake clock with the
// input system and a physics world, an active scene, and the test plane.
//
// The test plane is the reference physical set-up for the default flight
// tuning (m_MaxEnginePower 40, m_Lift 0.002, m_ZeroLiftSpeed 300):
//   rigid body    mass 1, linear drag 0.15, angular drag 0.2
//   colliders     fuselage box 0.6 x 0.6 x 4, wing box 6 x 0.1 x 1 at the
//                 centre, tailplane box 2 x 0.1 x 0.6 at z -1.8 (symmetric
//                 about both the x-z and y-z planes, so the principal axes
//                 of inertia are the plane's own axes)
//   wheels        under a child "Wheels": a nose wheel at (0, -0.55, 1.4)
//                 and two main wheels at (+-1, -0.55, -0.4); radius 0.4,
//                 suspension 0.2, spring 150, damper 12, rolling
//                 resistance 0.2 (enough to hold a parked plane against the
//                 0.18 motor torque the flight model gives every wheel)
// Why these numbers: with the default tuning lift peaks at about 26.7 at a
// forward speed of 200, so only a mass below about 2.7 can ever leave the
// ground; at mass 1 lift equals weight near 82 units/s. The flight model
// sets the angular drag to (captured angular drag x forward speed), and the
// physics scales the spin by max(0, 1 - drag x dt) per step, so a captured
// angular drag above 1 / (0.02 x top speed) stops every rotation at speed;
// 0.2 damps the attitude stick near critically up to the plane's top speed
// of about 137 (set by the linear drag 0.15 plus the model's 0.001 per unit
// of speed). Measured in FlightSanityTest: lift-off after about 6.4 s of
// full throttle at about 111 units/s, a 24-degree climb at about 50 units/s
// with the stick a third back, and a steady 45-degree bank with the stick
// 0.6 to one side.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/camera/CameraRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Rotation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "flight/AeroplaneController.h"
#include "flight/HandleArrowMovement.h"
#include "flight/HandleTiltMovement.h"
#include "flight/TouchDragInput.h"

namespace flight::test {

struct PlaneSetup {
    float mass = 1.0f;
    float drag = 0.15f;
    float angularDrag = 0.2f;
    bool wheels = true;
    bool gravity = true;
};

struct TestPlane {
    eng::SceneObject* object = nullptr;
    eng::RigidBody* body = nullptr;
    AeroplaneController* controller = nullptr;
    std::vector<eng::WheelCollider*> wheels;
};

// Builds the test plane at `position` with `rotation`. Extra components go on
// with addComponent before the first engine step.
inline TestPlane buildTestPlane(eng::Scene& scene, eng::Vec3 position, eng::Quat rotation = eng::Quat(1, 0, 0, 0),
                                const PlaneSetup& setup = {}) {
    TestPlane plane;
    eng::SceneObject& root = scene.createObject("Plane");
    root.setTag("Plane");
    root.placement().setPositionAndRotation(position, rotation);
    plane.object = &root;
    plane.body = &root.addComponent<eng::RigidBody>();
    plane.body->setMass(setup.mass);
    plane.body->setDrag(setup.drag);
    plane.body->setAngularDrag(setup.angularDrag);
    plane.body->setUseGravity(setup.gravity);
    root.addComponent<eng::BoxCollider>(eng::Vec3(0.6f, 0.6f, 4.0f));
    root.addComponent<eng::BoxCollider>(eng::Vec3(6.0f, 0.1f, 1.0f));
    root.addComponent<eng::BoxCollider>(eng::Vec3(2.0f, 0.1f, 0.6f)).setCenter({0.0f, 0.0f, -1.8f});
    if (setup.wheels) {
        eng::SceneObject& wheels = root.createChild("Wheels");
        const eng::Vec3 mounts[] = {{0.0f, -0.55f, 1.4f}, {1.0f, -0.55f, -0.4f}, {-1.0f, -0.55f, -0.4f}};
        for (const eng::Vec3& mount : mounts) {
            eng::SceneObject& w = wheels.createChild("Wheel");
            w.placement().setLocalPosition(mount);
            auto& wheel = w.addComponent<eng::WheelCollider>();
            wheel.setRadius(0.4f);
            wheel.setSuspensionDistance(0.2f);
            wheel.setSpring(150.0f);
            wheel.setDamper(12.0f);
            wheel.setRollingResistance(0.2f);
            plane.wheels.push_back(&wheel);
        }
    }
    plane.controller = &root.addComponent<AeroplaneController>();
    return plane;
}

// Flat static ground at y = topY, 20 000 units square around the origin: a
// terrain collider (ray casts against one huge box lose precision).
inline eng::SceneObject& buildRunway(eng::Scene& scene, float topY = 0.0f) {
    eng::SceneObject& ground = scene.createObject("Runway");
    ground.placement().setPosition({-10000.0f, topY, -10000.0f});
    ground.addComponent<eng::HeightFieldCollider>().setHeights(21, 21, 1000.0f, std::vector<float>(21 * 21, 0.0f));
    return ground;
}

struct FlightFixture : ::testing::Test {
    static constexpr double kFrame = 1.0 / 50.0;  // one physics tick per frame

    FlightFixture() : engine(makeConfig()) {
        eng::StaticLifetimes::resetAll();
        engine.addSystem<eng::CameraRegistry>();
        inputSystem = &engine.addSystem<eng::InputSystem>();
        physics = &engine.addSystem<eng::PhysicsWorld>();
        scene = &engine.scenes().createActiveScene("Flight");
    }
    ~FlightFixture() override { eng::StaticLifetimes::resetAll(); }

    static eng::EngineConfig makeConfig() {
        eng::EngineConfig config;
        config.clock = std::make_unique<eng::FakeClock>();
        return config;
    }

    void step(double seconds = kFrame) { engine.advance(seconds); }
    void steps(int n, double seconds = kFrame) { engine.run(n, seconds); }
    eng::InputSystem& input() { return *inputSystem; }

    eng::Engine engine;
    eng::InputSystem* inputSystem = nullptr;
    eng::PhysicsWorld* physics = nullptr;
    eng::Scene* scene = nullptr;
};

// Sets a registry axis the way a scene widget would (creating it if needed).
inline void setAxis(eng::InputSystem& input, const char* name, float value) {
    auto axis = input.axes().findAxis(name);
    if (!axis) axis = input.axes().createAxis(name);
    axis->update(value);
}

}  // namespace flight::test
