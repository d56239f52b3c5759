#include "engine/camera/CameraBrain.h"

#include "engine/camera/CameraRegistry.h"
#include "engine/camera/ImpulseListener.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"

namespace eng {

float CameraBrain::blendWeight() const { return blending_ ? blend_.weight(blendElapsed_) : 1.0f; }

void CameraBrain::onFirstFrame() { update(0.0f); }

void CameraBrain::onLateTick() { tick(UpdateMethod::LateTick, time().deltaTime()); }

void CameraBrain::onPhysicsTick() { tick(UpdateMethod::PhysicsTick, time().deltaTime()); }

void CameraBrain::tick(UpdateMethod moment, float dt) {
    if (blendUpdateMethod == moment && blending_) {
        blendElapsed_ += dt;
        if (blendElapsed_ >= blend_.duration) {
            blending_ = false;
            from_.reset();
        }
    }
    if (updateMethod == moment) update(dt);
}

void CameraBrain::choose() {
    VirtualCamera* best = CameraRegistry::of(engine()).highestPriority();
    if (!best || best == active_.get()) return;
    // A camera that was not kept up to date while it waited snaps to its
    // target on its first update; one blended from is still current.
    if (!(blending_ && from_.get() == best)) best->resetDamping();
    const CameraBlend blend = best->blendIn.value_or(defaultBlend);
    if (!hasPose_ || blend.isCut()) {
        blending_ = false;
        from_.reset();
    } else {
        // From a settled camera the blend keeps following it; from the middle
        // of a blend (or a camera that is gone) it starts at the pose shown.
        from_ = blending_ ? nullptr : active_;
        fromPose_ = pose_;
        blending_ = true;
        blend_ = blend;
        blendElapsed_ = 0.0f;
    }
    active_ = best;
}

void CameraBrain::update(float dt) {
    choose();
    VirtualCamera* active = active_.get();
    if (!active || !active->isLive()) return;
    active->updateState(dt);
    CameraPose shown = active->state();
    if (blending_) {
        if (VirtualCamera* from = from_.get()) {
            if (from->isLive()) from->updateState(dt);
            fromPose_ = from->state();
        }
        shown = blendPoses(fromPose_, shown, blend_.weight(blendElapsed_));
    }
    if (auto* listener = getComponent<ImpulseListener>(); listener && listener->isLive())
        shown = listener->apply(shown);
    pose_ = shown;
    hasPose_ = true;
    write();
}

void CameraBrain::write() {
    placement().setPositionAndRotation(pose_.position, pose_.rotation);
    if (auto* camera = getComponent<Camera>()) camera->setFieldOfView(pose_.fieldOfView);
}

}  // namespace eng
