#pragma once
// The camera brain: the component on the main camera that decides which
// virtual camera is shown and writes its pose into its own object's
// placement and the field of view into the Camera on the same object.
//
// Choice: the live virtual camera with the highest priority, among equals
// the one activated most recently (CameraRegistry). When the choice changes
// the brain blends from what it showed to the new camera with the new
// camera's `blendIn`, else `defaultBlend` (ease in-out, 2 s); a blend of 0 s
// is a cut. The first camera the brain ever shows is cut to. A change in the
// middle of a blend starts the new blend from the pose shown at that moment.
// The camera blended from keeps being updated while it is live; once it is
// not, its last pose is held.
//
// Moments: `updateMethod` says in which tick the brain updates the cameras
// and writes the pose, `blendUpdateMethod` in which tick the blend's clock
// advances; each is the late tick (pilot on foot, moved in the frame tick) or
// the physics tick (a plane moved by physics). A change takes effect at the
// next tick. Time is scaled game time (deltaTime of that tick), so the rig
// stands still at time scale 0.
//
// An ImpulseListener on the brain's object shakes whatever is shown. With no
// live virtual camera the brain leaves the placement alone.
#include "engine/camera/CameraBlend.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class VirtualCamera;

class CameraBrain : public Component {
public:
    enum class UpdateMethod { LateTick, PhysicsTick };

    UpdateMethod updateMethod = UpdateMethod::LateTick;
    UpdateMethod blendUpdateMethod = UpdateMethod::LateTick;
    CameraBlend defaultBlend;

    // The camera shown (or blended to); null before any is live.
    VirtualCamera* activeCamera() const { return active_.get(); }
    // The camera blended from, while a blend runs and it still exists.
    VirtualCamera* blendingFrom() const { return isBlending() ? from_.get() : nullptr; }
    bool isBlending() const { return blending_; }
    // The weight of the active camera in the pose shown, 0..1 (1 without a blend).
    float blendWeight() const;
    // The pose written last.
    const CameraPose& pose() const { return pose_; }

    void onFirstFrame() override;
    void onLateTick() override;
    void onPhysicsTick() override;

private:
    void tick(UpdateMethod moment, float dt);
    void update(float dt);
    void choose();
    void write();

    Handle<VirtualCamera> active_;
    Handle<VirtualCamera> from_;
    CameraPose fromPose_;  // the blend's start when from_ is gone or was a blend itself
    bool blending_ = false;
    CameraBlend blend_;
    float blendElapsed_ = 0.0f;
    bool hasPose_ = false;
    CameraPose pose_;
};

}  // namespace eng
