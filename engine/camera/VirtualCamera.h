#pragma once
// A virtual camera: one candidate view for the camera brain on the main
// camera. The brain shows the live virtual camera with the highest
// `priority` (among equals the one activated most recently) and blends to a
// new winner with the winner's `blendIn` or else its own default blend.
//
// Each virtual camera has a follow target and a look-at target (scene
// objects, held weakly; an absent target is skipped) and a body that places
// it:
//   Hard    stays where its own placement is (put it under a dolly cart to
//           ride a track, or anywhere fixed);
//   Follow  sits at `followOffset` in the follow target's frame (behind and
//           above a plane: z negative, y positive) and closes the gap with
//           `followDamping` per axis of that frame: the seconds after which
//           1 % of a sudden gap is left (0 = rigid).
// Aim: with a look-at target the camera looks at it (smoothed by
// `lookAtDamping` seconds, 0 = at once); without one a Follow camera takes
// the follow target's rotation and a Hard camera keeps its own.
//
// The brain calls updateState(dt) at its update moment (late or physics
// tick) while the camera is shown or blended. Follow and orbit bodies write
// their pose into their own object's placement, so the object stands where
// the camera looks from; an ImpulseListener on the same object adds its
// shake to state() only. The first update after the camera becomes live
// snaps to the body's target without damping. Limits: no collision
// avoidance, no lens other than the field of view.
#include <cstdint>
#include <optional>

#include "engine/camera/CameraBlend.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class SceneObject;

class VirtualCamera : public Component {
public:
    enum class Body { Hard, Follow };

    int priority = 10;
    float fieldOfView = 60.0f;  // vertical, degrees
    std::optional<CameraBlend> blendIn;  // how the brain blends to this camera

    Body body = Body::Hard;
    Vec3 followOffset{0.0f, 3.0f, -10.0f};  // in the follow target's frame
    Vec3 followDamping{1.0f, 1.0f, 1.0f};   // seconds, per axis of that frame
    float lookAtDamping = 0.0f;             // seconds

    void setFollow(SceneObject* target) { follow_ = target; }
    SceneObject* follow() const { return follow_.get(); }
    void setLookAt(SceneObject* target) { lookAt_ = target; }
    SceneObject* lookAt() const { return lookAt_.get(); }

    // The pose of the last update (shake included).
    const CameraPose& state() const { return state_; }
    // Computes the pose for a step of dt seconds (called by the brain).
    void updateState(float dt);
    // The next update snaps without damping.
    void resetDamping() { hasPrevious_ = false; }

    std::uint64_t activationSerial() const { return activationSerial_; }

    void onEnable() override;
    void onDisable() override;

protected:
    // Where the body puts the camera this step; `snap` asks for no damping.
    // Returns false to keep the camera where it is.
    virtual bool bodyPosition(float dt, bool snap, Vec3& out);
    // The point the camera aims at when it has no look-at target, if any.
    virtual bool defaultAimPoint(Vec3& /*out*/) const { return false; }
    // Whether this camera writes its pose into its own placement.
    virtual bool drivesPlacement() const { return body != Body::Hard; }

    Vec3 previousPosition() const { return position_; }

private:
    Handle<SceneObject> follow_;
    Handle<SceneObject> lookAt_;
    CameraPose state_;
    Vec3 position_{0.0f};
    Quat rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool hasPrevious_ = false;
    std::uint64_t activationSerial_ = 0;
};

}  // namespace eng
