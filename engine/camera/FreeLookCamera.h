#pragma once
// A free-look orbit camera: a virtual camera that circles its follow target
// on three orbits, each a height above the target and a radius around it.
//
// Two axis values steer it, as a player's drags do:
//   vertical axis    0 = on the bottom orbit, 0.5 = middle, 1 = top; set
//                    values are clamped to 0..1. Between two orbits height
//                    and radius blend linearly.
//   horizontal axis  the heading around the target in degrees, about the
//                    world's up axis; set values wrap into [−180, 180).
//                    0 puts the camera on the target's world −z side,
//                    looking along +z; 90 puts it on the −x side.
// The camera aims at its look-at target, or at the follow target when it has
// none. The orbit follows the target rigidly (no damping), so a drag shows at
// once. Without a follow target the camera stays where it is.
#include "engine/camera/VirtualCamera.h"

namespace eng {

class FreeLookCamera : public VirtualCamera {
public:
    struct Orbit {
        float height;
        float radius;
    };

    Orbit topOrbit{4.5f, 1.75f};
    Orbit middleOrbit{2.5f, 3.0f};
    Orbit bottomOrbit{0.4f, 1.3f};

    float verticalAxis() const { return vertical_; }
    void setVerticalAxis(float value);
    float horizontalAxis() const { return horizontal_; }
    void setHorizontalAxis(float degrees);

    // Height and radius at the current vertical axis value.
    Orbit currentOrbit() const;
    // Where the camera sits relative to the follow target.
    Vec3 orbitOffset() const;

protected:
    bool bodyPosition(float dt, bool snap, Vec3& out) override;
    bool defaultAimPoint(Vec3& out) const override;
    bool drivesPlacement() const override { return true; }

private:
    float vertical_ = 0.5f;
    float horizontal_ = 0.0f;
};

}  // namespace eng
