/*
 * Turns a free-look camera from two sides: drag events add to both axes at once, and the late tick
 * eases the horizontal axis toward the followed object's direction of travel. The two share
 * sinceDrag_, which a drag resets and the tick counts up, so easing waits until the player lets
 * go.
 */
#include "flight/CMDreloMobileFreeLookInput.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/FreeLookCamera.h"
#include "engine/core/Time.h"
#include "engine/core/SceneObject.h"
#include "flight/TouchDragInput.h"

namespace flight {

void CMDreloMobileFreeLookInput::onFirstFrame() {
    C_Camera = getComponent<eng::FreeLookCamera>();
    dragListener_ = TouchDragInput::ActiveFreeLookCamera->subscribe(this, &CMDreloMobileFreeLookInput::UpdateAxis);
}

void CMDreloMobileFreeLookInput::UpdateAxis(float yAxis, float xAxis) {
    // Its own flag, not its parents': a camera parked under an inactive rig still turns.
    if (!object().activeSelf()) return;
    eng::FreeLookCamera* camera = C_Camera.get();
    if (!camera) return;
    sinceDrag_ = 0.0;
    camera->setVerticalAxis(camera->verticalAxis() + yAxis);
    camera->setHorizontalAxis(camera->horizontalAxis() + xAxis);
}

}  // namespace flight

namespace flight {

float CMDreloMobileFreeLookInput::turnBetween(float from, float to) {
    // Shifting by 180 before the wrap picks the short way round: from 350 to 10 gives -160, then
    // 200, then a turn of 20.
    float d = std::fmod(to - from + 180.0f, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d - 180.0f;
}

void CMDreloMobileFreeLookInput::onLateTick() {
    const float dt = time().deltaTime();
    sinceDrag_ += dt;
    eng::FreeLookCamera* camera = C_Camera.get();
    const eng::SceneObject* target = camera ? camera->follow() : nullptr;
    // A zero time step would divide by zero in the speed below.
    if (!target || dt <= 0.0f) return;
    const eng::Vec3 at = target->placement().position();
    const eng::Vec3 moved = at - lastPosition_;
    const bool first = !havePosition_;
    havePosition_ = true;
    lastPosition_ = at;
    // The position is stored before this exit, so after a pause the speed covers one step and not
    // the whole pause.
    if (first || sinceDrag_ < recenterDelay || !object().activeSelf()) return;
    const float speed = std::sqrt(moved.x * moved.x + moved.z * moved.z) / dt;
    if (speed < walkingSpeed) return;
    // Axis 0 sits behind a target heading along +z, 90 behind one heading along +x.
    const float heading = std::atan2(moved.x, moved.z) * 57.2957795f;
    // With the defaults, speed 2.5 gives pace 0.5; the lower bound of 0.01 avoids dividing by
    // zero.
    const float pace = std::clamp((speed - walkingSpeed) / std::max(fullWalkSpeed - walkingSpeed, 0.01f), 0.0f, 1.0f);
    const float share = std::min(1.0f, recenterRate * pace * dt);
    camera->setHorizontalAxis(camera->horizontalAxis() + turnBetween(camera->horizontalAxis(), heading) * share);
}

}  // namespace flight
