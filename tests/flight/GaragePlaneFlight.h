#pragma once
// A garage plane's data flown the way a player flies it: the plane's own
// rigid body, colliders, wheels and tuning (addFlightPhysics, as its object
// template carries them), the player's flight controls with the plane's
// stick range (addPlayerControls), the W/A/S/D keys
// through HandleArrowMovement, and the throttle axis as the HUD's lever
// writes it. The attitude readings come from the body, not from the flight
// model, so they do not depend on the model's own angle conventions.
#include <cmath>

#include "content/ContentData.h"
#include "content/game/PlaneTemplates.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/physics/PhysicsTypes.h"
#include "flight/AeroplaneUserControl4Axis.h"
#include "flight/HandleArrowMovement.h"
#include "tests/flight/FlightTestSupport.h"

namespace flight::test {

struct GaragePlaneFlight : FlightFixture {
    eng::SceneObject* keys = nullptr;
    eng::SceneObject* object = nullptr;
    eng::RigidBody* body = nullptr;
    AeroplaneController* model = nullptr;
    AeroplaneUserControl4Axis* controls = nullptr;
    double flown = 0.0;
    float heading = 0.0f;  // degrees, unwrapped, + to the right

    // The plane in the air at `at`, boarded, moving `speed` along its nose.
    void build(const content::PlaneData& data, eng::Vec3 at, eng::Quat rotation = eng::Quat(1, 0, 0, 0), float speed = 0.0f) {
        keys = &scene->createObject("Keys");
        keys->addComponent<HandleArrowMovement>();
        eng::SceneObject& root = scene->createObject(data.look.name);
        root.setTag("Plane");
        root.placement().setPositionAndRotation(at, rotation);
        model = &content::game::addFlightPhysics(root, data);
        controls = &content::game::addPlayerControls(root, data);
        controls->CanControl = true;
        object = &root;
        body = root.getComponent<eng::RigidBody>();
        body->setVelocity(eng::rotate(rotation, {0.0f, 0.0f, speed}));
        heading = rawHeading();
        flown = 0.0;
    }
    // Removes the plane and its keys, for a fresh build in the same test.
    void clear() {
        object->destroy();
        keys->destroy();
        step();
    }

    float rawHeading() const {
        const eng::Vec3 f = object->placement().forward();
        return std::atan2(f.x, f.z) * 57.2957795f;
    }
    float pitchUp() const { return std::asin(std::clamp(object->placement().forward().y, -1.0f, 1.0f)) * 57.2957795f; }
    // + with the right wing down.
    float bank() const { return -std::asin(std::clamp(object->placement().right().y, -1.0f, 1.0f)) * 57.2957795f; }
    float height() const { return object->placement().position().y; }

    void throttle(float axis) { setAxis(input(), "Vertical", axis); }
    // Flies `seconds`, calling `each` after every frame.
    template <class F>
    void fly(double seconds, F&& each) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            step();
            flown += kFrame;
            float turn = rawHeading() - std::fmod(heading, 360.0f);
            while (turn > 180.0f) turn -= 360.0f;
            while (turn < -180.0f) turn += 360.0f;
            heading += turn;
            each();
        }
    }
    void fly(double seconds) {
        fly(seconds, [] {});
    }
    // Full throttle with the stick centred until the speed has settled: the
    // plane's trimmed level flight.
    void trim(double seconds = 40.0) {
        throttle(1.0f);
        fly(seconds);
        throttle(0.0f);  // the setting stays where it is
    }
};

}  // namespace flight::test
