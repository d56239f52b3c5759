#pragma once
// The capsule-shaped kinematic mover for characters. `move(displacement)`
// moves its scene object by up to that displacement in one call, sliding
// along walls, climbing steps up to `stepOffset` high and slopes up to
// `slopeLimit` degrees, and stopping on floors and ceilings. The capsule is
// always upright: `height` is its full length including the caps, centred on
// `center` (in the object's frame) above the object's position.
//
// It is a collider (of its object's tag, name and layer): trigger volumes see
// it enter and leave, dynamic bodies bump into it (they do not push it), ray
// casts and overlap queries find it. It is never a trigger itself; the
// trigger flag inherited from Collider is ignored.
//
// isGrounded() tells whether the last move touched something below (so a
// character standing still must keep moving down, as gravity does, to stay
// grounded). Moves made in frame ticks reach trigger volumes in the next
// physics step.
//
// Limits: the capsule ignores the object's scale; no pushing of rigid bodies; up to four slide iterations per move;
// a capsule that starts a move inside geometry is pushed out first, along
// the contact normals, as far as four passes get it.
#include <cstdint>

#include "engine/physics/Collider.h"

namespace eng {

class CharacterMover final : public Collider {
public:
    enum Flags : std::uint32_t { kNone = 0, kSides = 1, kAbove = 2, kBelow = 4 };

    CharacterMover();
    CharacterMover(float radius, float height);

    float radius() const { return radius_; }
    void setRadius(float radius);
    float height() const { return height_; }
    void setHeight(float height);
    float stepOffset() const { return stepOffset_; }
    void setStepOffset(float offset) { stepOffset_ = offset; }
    float slopeLimit() const { return slopeLimit_; }  // degrees
    void setSlopeLimit(float degrees) { slopeLimit_ = degrees; }
    float skinWidth() const { return skinWidth_; }
    void setSkinWidth(float width) { skinWidth_ = width; }

    // Moves and returns where it touched something (Flags bits).
    std::uint32_t move(Vec3 displacement);
    bool isGrounded() const { return (flags_ & kBelow) != 0; }
    std::uint32_t collisionFlags() const { return flags_; }
    // The displacement the last move achieved.
    Vec3 lastDisplacement() const { return lastDisplacement_; }

private:
    friend class detail::WorldImpl;

    bool buildShape(detail::ShapeParts& out, Vec3 scale) const override;

    float radius_ = 0.5f;
    float height_ = 2.0f;
    float stepOffset_ = 0.3f;
    float slopeLimit_ = 45.0f;
    float skinWidth_ = 0.01f;
    std::uint32_t flags_ = kNone;
    Vec3 lastDisplacement_{0.0f};
};

}  // namespace eng
