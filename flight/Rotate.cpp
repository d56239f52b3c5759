#include "flight/Rotate.h"

#include "engine/core/Placement.h"
#include "engine/core/Time.h"

namespace flight {

void Rotate::onFrameTick() { spin(UpdateMethod::FrameTick); }
void Rotate::onLateTick() { spin(UpdateMethod::LateTick); }
void Rotate::onPhysicsTick() { spin(UpdateMethod::PhysicsTick); }

void Rotate::spin(UpdateMethod tick) {
    if (updateMethod != tick) return;
    eng::Vec3 axis{0.0f};
    switch (rotationAxis) {
        case RotationAxis::x: axis = {1.0f, 0.0f, 0.0f}; break;
        case RotationAxis::y: axis = {0.0f, 1.0f, 0.0f}; break;
        case RotationAxis::z: axis = {0.0f, 0.0f, 1.0f}; break;
        default: return;  // a value from data that names no axis
    }
    // Inside the physics tick deltaTime() is the fixed step.
    placement().rotate(axis * speed * time().deltaTime());
}

}  // namespace flight
