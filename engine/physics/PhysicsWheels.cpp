// Wheels: a ray per wheel, then the suspension and tyre impulses of all the
// wheels of a body solved together (sequential impulses, warm-started from
// the last step). The suspension is an implicit spring-damper: for a wheel
// compressed by s whose mount moves at v along its axis, the impulse λ over
// the step satisfies
//     v' + γ·λ = k·s / (k·dt + c),   γ = 1 / (dt·(k·dt + c)),   λ >= 0
// where v' is the speed after all impulses. That is backward Euler for the
// force k·s − c·v, so a stiff spring settles instead of ringing, whatever the
// body's mass. Friction across the wheel and the rolling resistance are
// velocity constraints capped by the suspension load.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"

namespace eng {

WheelCollider::~WheelCollider() {
    if (registered_ && world_) world_->impl_->removeWheel(*this);
}

void WheelCollider::onEnable() {
    world_ = engine().system<PhysicsWorld>();
    if (!world_) {
        Log::error("PHYSICS: wheel on '{}' has no physics world to join", object().name());
        return;
    }
    world_->impl_->addWheel(*this);
}

void WheelCollider::onDisable() {
    if (registered_ && world_) world_->impl_->removeWheel(*this);
}

bool WheelCollider::groundHit(WheelHit& hit) const {
    if (!grounded_) return false;
    hit = hit_;
    return true;
}

namespace detail {

namespace {
constexpr int kIterations = 8;

struct WheelState {
    WheelCollider* wheel = nullptr;
    btVector3 point, rel;     // contact point, and from the centre of mass
    btVector3 axis;           // suspension axis (wheel +y)
    btVector3 forward, side;  // rolling and sideways directions on the ground
    float compression = 0.0f;
    float gamma = 0.0f, bias = 0.0f;
    float massAxis = 0.0f, massForward = 0.0f, massSide = 0.0f;  // effective masses
    float load = 0.0f, sideways = 0.0f, rolling = 0.0f;          // accumulated impulses
};

// Where a wheel looks for the ground this step.
struct WheelRay {
    WheelCollider* wheel = nullptr;
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 mount{0.0f};
    Vec3 up{0.0f, 1.0f, 0.0f};
    float reach = 0.0f;
};

float effectiveMass(const btRigidBody& body, const btVector3& rel, const btVector3& dir) {
    const btVector3 arm = rel.cross(dir);
    const btScalar inverse = body.getInvMass() + arm.dot(body.getInvInertiaTensorWorld() * arm);
    return inverse > 0.0f ? 1.0f / inverse : 0.0f;
}

void push(btRigidBody& body, const btVector3& impulse, const btVector3& rel) {
    body.applyImpulse(impulse, rel);
}
}  // namespace

void WorldImpl::solveWheels(float dt) {
    if (wheels_.empty()) return;
    // Which body each wheel drives this step (the nearest live one above it).
    wheelBodies_.clear();
    for (WheelCollider* wheel : wheels_) {
        std::uint64_t chain = 0;
        for (const SceneObject* o = &wheel->object(); o; o = o->parent())
            chain = chain * 0x100000001b3ull ^ static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(o));
        RigidBody* cached = wheel->body_.get();
        if (chain != wheel->chain_ || wheel->bodiesEpoch_ != bodiesEpoch_ || (cached && !cached->record_)) {
            cached = nullptr;
            for (SceneObject* o = &wheel->object(); o && !cached; o = o->parent())
                if (RigidBody* body = o->getComponent<RigidBody>(); body && body->record_) cached = body;
            wheel->body_ = cached;
            wheel->chain_ = chain;
            wheel->bodiesEpoch_ = bodiesEpoch_;
        }
        wheelBodies_.push_back(cached ? cached->record_ : nullptr);
        wheel->grounded_ = false;
        wheel->rpm_ = 0.0f;
    }

    std::array<WheelState, 16> states;
    std::array<WheelRay, 16> wheelRays;
    for (auto& b : bodies_) {
        BodyRecord& record = *b;
        if (!record.inWorld || record.body->isKinematic()) continue;
        btRigidBody& rigid = *record.rigid;
        rigid.updateInertiaTensor();
        const btVector3 com = rigid.getWorldTransform().getOrigin();
        QueryFilter filter;
        filter.layers = kAllLayers;
        filter.triggers = false;
        filter.ignoreBody = &record;

        // Each wheel's ray, and the box around them all: in the air one look
        // at that box spares the body every ray.
        std::size_t rays = 0;
        btVector3 low(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), high = -low;
        for (std::size_t i = 0; i < wheels_.size() && rays < states.size(); ++i) {
            if (wheelBodies_[i] != &record) continue;
            WheelCollider& wheel = *wheels_[i];
            // The wheel's pose read once (each read walks its chain of parents).
            const Placement& p = wheel.placement();
            WheelRay& ray = wheelRays[rays++];
            ray.wheel = &wheel;
            ray.rotation = p.rotation();
            ray.mount = p.position() + ray.rotation * (p.lossyScale() * wheel.center_);
            ray.up = glm::normalize(ray.rotation * Vec3(0, 1, 0));
            ray.reach = std::max(0.0f, wheel.suspensionDistance_) + std::max(0.0f, wheel.radius_);
            for (const Vec3 end : {ray.mount, ray.mount - ray.up * ray.reach}) {
                low.setMin(toBt(end));
                high.setMax(toBt(end));
            }
        }
        const bool inReach = rays > 0 && mayMeet(low, high, filter);

        std::size_t count = 0;
        for (std::size_t r = 0; r < rays; ++r) {
            const WheelRay& ray = wheelRays[r];
            WheelCollider& wheel = *ray.wheel;
            const Quat rotation = ray.rotation;
            const Vec3 mount = ray.mount;
            const Vec3 up = ray.up;
            const float reach = ray.reach;
            RayHit hit;
            if (!inReach || reach <= 0.0f || !raycast(mount, -up, reach, &hit, filter)) {
                wheel.loadImpulse_ = wheel.sideImpulse_ = wheel.rollImpulse_ = 0.0f;
                continue;
            }
            WheelState& s = states[count++];
            s = WheelState{};
            s.wheel = &wheel;
            s.point = toBt(hit.point);
            s.rel = s.point - com;
            s.axis = toBt(up);
            const btVector3 ground = toBt(hit.normal);
            btVector3 forward = toBt(rotation * Vec3(0, 0, 1));
            forward -= ground * forward.dot(ground);
            if (forward.length2() < 1e-8f) forward = ground.cross(toBt(rotation * Vec3(1, 0, 0)));
            s.forward = forward.normalized();
            s.side = ground.cross(s.forward).normalized();
            s.compression = reach - hit.distance;
            const float k = std::max(0.0f, wheel.spring_), c = std::max(0.0f, wheel.damper_);
            const float soft = k * dt + c;
            s.gamma = soft > 0.0f ? 1.0f / (dt * soft) : 0.0f;
            s.bias = soft > 0.0f ? k * s.compression / soft : 0.0f;
            s.massAxis = soft > 0.0f ? effectiveMass(rigid, s.rel, s.axis) : 0.0f;
            s.massForward = effectiveMass(rigid, s.rel, s.forward);
            s.massSide = effectiveMass(rigid, s.rel, s.side);

            wheel.grounded_ = true;
            wheel.hit_.point = hit.point;
            wheel.hit_.normal = hit.normal;
            wheel.hit_.collider = hit.collider;
            wheel.hit_.compression = s.compression;

            // Warm start with last step's impulses, then the motor's push.
            s.load = soft > 0.0f ? std::max(0.0f, wheel.loadImpulse_) : 0.0f;
            s.sideways = wheel.sideImpulse_;
            s.rolling = wheel.rollImpulse_;
            push(rigid, s.axis * s.load + s.side * s.sideways + s.forward * s.rolling, s.rel);
            if (wheel.radius_ > 0.0f && wheel.motorTorque_ != 0.0f)
                push(rigid, s.forward * (wheel.motorTorque_ / wheel.radius_ * dt), s.rel);
        }
        if (count == 0) continue;

        for (int iteration = 0; iteration < kIterations; ++iteration) {
            for (std::size_t i = 0; i < count; ++i) {
                WheelState& s = states[i];
                const WheelCollider& wheel = *s.wheel;
                if (s.massAxis > 0.0f) {
                    const float speed = rigid.getVelocityInLocalPoint(s.rel).dot(s.axis);
                    const float delta = -(speed + s.gamma * s.load - s.bias) / (1.0f / s.massAxis + s.gamma);
                    const float next = std::max(0.0f, s.load + delta);
                    push(rigid, s.axis * (next - s.load), s.rel);
                    s.load = next;
                }
                if (s.massSide > 0.0f) {
                    const float limit = std::max(0.0f, wheel.friction_) * s.load;
                    const float speed = rigid.getVelocityInLocalPoint(s.rel).dot(s.side);
                    const float next = std::clamp(s.sideways - speed * s.massSide, -limit, limit);
                    push(rigid, s.side * (next - s.sideways), s.rel);
                    s.sideways = next;
                }
                if (s.massForward > 0.0f) {
                    // Braking and rolling resistance, never more than the tyre's grip.
                    const float brake =
                        wheel.radius_ > 0.0f ? std::max(0.0f, wheel.brakeTorque_) / wheel.radius_ * dt : 0.0f;
                    const float limit = std::min(brake + std::max(0.0f, wheel.rollingResistance_) * s.load,
                                                 std::max(0.0f, wheel.friction_) * s.load);
                    const float speed = rigid.getVelocityInLocalPoint(s.rel).dot(s.forward);
                    const float next = std::clamp(s.rolling - speed * s.massForward, -limit, limit);
                    push(rigid, s.forward * (next - s.rolling), s.rel);
                    s.rolling = next;
                }
            }
        }

        for (std::size_t i = 0; i < count; ++i) {
            WheelState& s = states[i];
            WheelCollider& wheel = *s.wheel;
            wheel.loadImpulse_ = s.load;
            wheel.sideImpulse_ = s.sideways;
            wheel.rollImpulse_ = s.rolling;
            wheel.hit_.force = s.load / dt;
            const float groundSpeed = rigid.getVelocityInLocalPoint(s.rel).dot(s.forward);
            wheel.rpm_ = wheel.radius_ > 0.0f ? groundSpeed / wheel.radius_ * 60.0f / (2.0f * std::numbers::pi_v<float>) : 0.0f;
        }
    }
}

}  // namespace detail
}  // namespace eng
