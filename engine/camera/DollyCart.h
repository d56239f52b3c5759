#pragma once
// A dolly cart: moves its own object along a DollyTrack. `position` is the
// place on the path normalised by distance (0 start, 1 end); each tick it
// advances by speed × dt ÷ the track's length, with `speed` in world units
// per second along the path (negative runs backwards). On an open track the
// position stops at 0 and 1 (so "arrived" reads position >= 1); on a looped
// track it wraps. The cart moves in the frame tick or in the physics tick
// (`updateMoment`), with that tick's scaled time, and sets its object's
// world position and rotation (+z along the path) every tick, also when it
// stands still. The fields are public so that code can slow the cart and
// restore it; setPosition places the cart at once (a timeline uses it).
// Without a track, or on a track of length 0, the cart does not move.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {

class DollyTrack;

class DollyCart : public Component {
public:
    enum class UpdateMoment { FrameTick, PhysicsTick };

    Handle<DollyTrack> track;
    float speed = 0.0f;     // world units per second along the path
    float position = 0.0f;  // 0..1 along the path by distance
    UpdateMoment updateMoment = UpdateMoment::FrameTick;

    // Sets the position (clamped or wrapped by the track) and places the cart now.
    void setPosition(float normalized);
    // Puts the cart's object at the current position on the track.
    void applyPlacement();

    void onFirstFrame() override { applyPlacement(); }
    void onFrameTick() override;
    void onPhysicsTick() override;

private:
    void advance(float dt);
};

}  // namespace eng
