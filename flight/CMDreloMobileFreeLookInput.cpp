#include "flight/CMDreloMobileFreeLookInput.h"

#include "engine/camera/FreeLookCamera.h"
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
    camera->setVerticalAxis(camera->verticalAxis() + yAxis);
    camera->setHorizontalAxis(camera->horizontalAxis() + xAxis);
}

}  // namespace flight
