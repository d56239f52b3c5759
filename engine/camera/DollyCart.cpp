/*
 * Turns speed into progress along the track and places the object there. Both ticks reach advance,
 * but only the one matching updateMoment moves the cart; every path ends in applyPlacement.
 */
#include "engine/camera/DollyCart.h"

#include "engine/camera/DollyTrack.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace eng {

void DollyCart::setPosition(float normalized) {
    position = normalized;
    applyPlacement();
}

void DollyCart::applyPlacement() {
    DollyTrack* t = track.get();
    if (!t) return;
    // The normalised value is stored back, so a looped cart's position does not grow without
    // bound.
    position = t->clampPosition(position);
    placement().setPositionAndRotation(t->evaluatePosition(position), t->evaluateOrientation(position));
}

void DollyCart::advance(float dt) {
    DollyTrack* t = track.get();
    if (!t) return;
    const float length = t->pathLength();
    // At speed 5 on a track of length 50, a tick of 0.02 s adds 0.002.
    if (length > 0.0f) position += speed * dt / length;
    applyPlacement();
}

void DollyCart::onFrameTick() {
    if (updateMoment == UpdateMoment::FrameTick) advance(time().deltaTime());
}

void DollyCart::onPhysicsTick() {
    if (updateMoment == UpdateMoment::PhysicsTick) advance(time().deltaTime());
}

}  // namespace eng
