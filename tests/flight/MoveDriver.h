#pragma once
// A stand-in for a plane's controlling component: calls Move on the plane's
// flight model in every physics tick with the inputs it holds, and records
// the rigid body's state right after each call (before the physics step
// integrates the force and torque that Move added).
#include <functional>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "engine/physics/RigidBody.h"
#include "flight/AeroplaneController.h"

namespace flight::test {

class MoveDriver : public eng::Component {
public:
    float roll = 0.0f, pitch = 0.0f, yaw = 0.0f, throttle = 0.0f;
    bool airBrakes = false;
    bool active = true;
    std::function<void()> around;  // optional: replaces the plain call (it must call move())

    int calls = 0;
    eng::Vec3 velocityAfterMove{0.0f};
    eng::Quat rotationAfterMove{1.0f, 0.0f, 0.0f, 0.0f};
    float dragAfterMove = 0.0f;
    float angularDragAfterMove = 0.0f;

    void onPhysicsTick() override {
        if (!active) return;
        if (around)
            around();
        else
            move();
    }

    void move() {
        AeroplaneController* controller = getComponent<AeroplaneController>();
        eng::RigidBody* body = getComponent<eng::RigidBody>();
        controller->Move(roll, pitch, yaw, throttle, airBrakes);
        ++calls;
        velocityAfterMove = body->velocity();
        rotationAfterMove = body->rotation();
        dragAfterMove = body->drag();
        angularDragAfterMove = body->angularDrag();
    }
};

}  // namespace flight::test
