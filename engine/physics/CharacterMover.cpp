// The character mover: collide-and-slide with convex sweeps of its capsule.
// One move is three passes: up (the step offset, when walking on the ground,
// plus any upward part of the displacement), across (up to four slides along
// what it meets), then down (what the step lifted plus any downward part).
#include "engine/physics/CharacterMover.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

CharacterMover::CharacterMover() : Collider(Kind::Mover) {}
CharacterMover::CharacterMover(float radius, float height) : Collider(Kind::Mover), radius_(radius), height_(height) {}

void CharacterMover::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

void CharacterMover::setHeight(float height) {
    height_ = height;
    shapeChanged();
}

bool CharacterMover::buildShape(detail::ShapeParts& out, Vec3 /*scale*/) const {
    return detail::buildCapsule(out, std::abs(radius_), std::abs(height_), 1);
}

std::uint32_t CharacterMover::move(Vec3 displacement) {
    if (!record() || !world()) {
        placement().translate(displacement);
        flags_ = kNone;
        lastDisplacement_ = displacement;
        return flags_;
    }
    return world()->impl_->moveMover(*this, displacement);
}

namespace detail {

namespace {
struct Deepest final : WorldImpl::PenetrationSink {
    void report(ColliderRecord&, const btVector3& n, btScalar d) override {
        if (d < depth) {
            depth = d;
            normal = n;
        }
    }
    btVector3 normal{0, 1, 0};
    btScalar depth = 0.0f;
};
}  // namespace

std::uint32_t WorldImpl::moveMover(CharacterMover& mover, Vec3 displacement) {
    ColliderRecord* record = mover.record_;
    Placement& placement = mover.placement();
    if (!record || !record->object) {
        placement.translate(displacement);
        mover.flags_ = CharacterMover::kNone;
        mover.lastDisplacement_ = displacement;
        return mover.flags_;
    }
    refresh();
    const Vec3 start = placement.position();
    const Vec3 lift = placement.rotation() * mover.center();
    btVector3 pos = toBt(start + lift);
    btConvexShape& shape = static_cast<btConvexShape&>(*record->parts.shape);
    QueryFilter filter;
    filter.layers = kAllLayers;
    filter.triggers = false;
    filter.ignoreCollider = record;
    const float skin = std::max(mover.skinWidth_, 1e-4f);
    const btVector3 up(0, 1, 0);
    const float walkable = std::cos(std::clamp(mover.slopeLimit_, 0.0f, 90.0f) * kDeg2Rad);
    std::uint32_t flags = CharacterMover::kNone;

    // Out of anything the capsule starts inside.
    for (int pass = 0; pass < 4; ++pass) {
        Deepest deepest;
        forEachPenetration(shape, btTransform(btQuaternion::getIdentity(), pos), filter, deepest);
        if (deepest.depth > -1e-4f) break;
        pos += deepest.normal * (skin - deepest.depth);
    }

    // Moves as far as the sweep allows, stopping `skin` short of a hit.
    auto travel = [&](const btVector3& delta, SweepHit& hit) {
        const btScalar length = delta.length();
        if (length < 1e-7f) return false;
        hit = sweep(shape, pos, pos + delta, filter);
        if (!hit.collider) {
            pos += delta;
            return false;
        }
        pos += delta * (std::max<btScalar>(0.0f, hit.fraction * length - skin) / length);
        return true;
    };

    const btVector3 across(displacement.x, 0.0f, displacement.z);
    const btVector3 origin = pos;
    bool steepLanding = false;
    auto attempt = [&](float stepUp) {
        pos = origin;
        flags = CharacterMover::kNone;
        steepLanding = false;
        SweepHit hit;

        // 1. up
        float lifted = 0.0f;
        if (const float rise = stepUp + std::max(0.0f, displacement.y); rise > 0.0f) {
            const btScalar before = pos.y();
            if (travel(up * rise, hit)) flags |= CharacterMover::kAbove;
            lifted = pos.y() - before;
        }

        // 2. across, sliding along what it meets
        btVector3 remaining = across;
        for (int slide = 0; slide < 4 && remaining.length2() > 1e-12f; ++slide) {
            const btVector3 before = pos;
            if (!travel(remaining, hit)) break;
            const btVector3 left = remaining - (pos - before);
            const btVector3 n = hit.normal.normalized();
            btVector3 next;
            if (n.y() >= walkable) {
                next = left - n * left.dot(n);  // a slope it may walk up
            } else {
                flags |= CharacterMover::kSides;
                btVector3 flat(n.x(), 0.0f, n.z());
                if (flat.length2() < 1e-12f) break;
                flat.normalize();
                next = left - flat * left.dot(flat);  // along the wall, never up it
            }
            if (next.dot(across) <= 0.0f) break;
            remaining = next;
        }

        // 3. down: back from the step, then the downward part
        if (const float drop = std::min(lifted, stepUp) + std::max(0.0f, -displacement.y); drop > 0.0f) {
            if (travel(-up * drop, hit)) {
                const btVector3 n = hit.normal.normalized();
                flags |= n.y() > 0.0f ? CharacterMover::kBelow : CharacterMover::kSides;
                steepLanding = n.y() < walkable;
            }
        }
    };
    const float stepUp = mover.isGrounded() && across.length2() > 1e-12f ? std::max(0.0f, mover.stepOffset_) : 0.0f;
    attempt(stepUp);
    // A step that only landed it higher on a slope too steep to walk is not
    // taken: walk again without it.
    if (stepUp > 0.0f && steepLanding && pos.y() > origin.y() + 1e-3f) attempt(0.0f);

    const Vec3 end = toVec(pos) - lift;
    placement.setPosition(end);
    record->object->setWorldTransform(btTransform(btQuaternion::getIdentity(), pos));
    world_->updateSingleAabb(record->object.get());
    record->stamp = poseStamp(mover.object());
    mover.flags_ = flags;
    mover.lastDisplacement_ = end - start;
    return flags;
}

}  // namespace detail
}  // namespace eng
