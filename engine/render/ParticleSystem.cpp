/*
 * Runs the particles in fixed stages each step: age, move and drop the live ones, then, while
 * playing, emit the pending burst and the steady share. Since emission comes last, a new particle
 * stays at its start point until the next step. Drawing reads the same particle list and changes
 * nothing: colour and size are worked out from age on demand, so an edit to the settings shows at
 * once on live particles.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Placement.h"
#include "engine/core/Time.h"
#include "engine/math/Vector.h"
#include "engine/render/ProceduralTextures.h"

namespace eng {

namespace {
// Double-sided, so the quads show whichever way their winding faces the camera. Each call makes
// its own dot image.
std::shared_ptr<Material> makeParticleMaterial() {
    auto m = Material::make({1, 1, 1, 1}, Shading::Unlit);
    m->setBlend(BlendMode::Transparent);
    m->setDoubleSided(true);
    m->setMainTexture(ProceduralTextures::softDot());
    return m;
}

// Maps the generator's range onto 0 to 1, both ends included, so callers must cope with exactly 1.
float uniform01(std::minstd_rand& r) {
    return static_cast<float>(r() - std::minstd_rand::min()) /
           static_cast<float>(std::minstd_rand::max() - std::minstd_rand::min());
}
}  // namespace

ParticleSystem::ParticleSystem() : ParticleSystem(ParticleSettings{}) {}

// The seed is read only here; changing it later through settings() does not restart the random
// sequence.
ParticleSystem::ParticleSystem(ParticleSettings settings) : settings_(settings), random_(settings.seed) {
    setOwnMaterial(makeParticleMaterial());
}

// A call while already playing changes nothing. After stop() or the end of the duration it starts
// afresh, with a new burst and the clock at zero.
void ParticleSystem::play() {
    if (!playing_) {
        emitDebt_ = 0.0f;
        playedFor_ = 0.0f;
        // Emitted on the next step, from where the object is by then.
        burstDue_ = std::max(settings_.burstCount, 0);
    }
    playing_ = true;
}

void ParticleSystem::stop() { playing_ = false; }

// The flag makes playOnAwake count on the first enable only; enabling again does not restart the
// effect.
void ParticleSystem::onEnable() {
    if (!awoken_) {
        awoken_ = true;
        if (settings_.playOnAwake) play();
    }
}

void ParticleSystem::onFrameTick() { simulate(time().deltaTime()); }

void ParticleSystem::emit() {
    const ParticleSettings& s = settings_;
    Vec3 dir, offset;
    if (s.shape == EmitterShape::Sphere) {
        // Uniform direction on the sphere.
        const float z = uniform01(random_) * 2.0f - 1.0f;
        const float a = uniform01(random_) * 6.2831853f;
        // Radius of the circle at height z on the unit sphere; max() guards the root against a
        // tiny negative from rounding.
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
        // The offset lies along the flight direction, so particles leave straight out from the
        // centre.
        offset = dir * (s.radius * uniform01(random_));
    } else {
        // Uniform over the cone's solid angle about +z.
        const float cosMax = std::cos(std::clamp(s.coneAngle, 0.0f, 180.0f) * kDeg2Rad);
        // Equal steps in z cover equal areas of a sphere, so z is drawn evenly between cosMax and
        // 1: a 60 degree cone gives 0.5 to 1.
        const float z = 1.0f - uniform01(random_) * (1.0f - cosMax);
        const float a = uniform01(random_) * 6.2831853f;
        const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
        dir = {r * std::cos(a), r * std::sin(a), z};
        // The root spreads points evenly over the disc: a draw of 0.25 gives half the radius, and
        // that inner disc holds a quarter of the area.
        const float d = s.radius * std::sqrt(uniform01(random_));
        const float b = uniform01(random_) * 6.2831853f;
        offset = {d * std::cos(b), d * std::sin(b), 0.0f};
    }
    const float speed = s.startSpeed * (1.0f + s.speedJitter * (uniform01(random_) * 2.0f - 1.0f));
    Particle p;
    p.lifetime = std::max(s.lifetime, 1e-3f);
    // World-space particles take the placement once, at birth, and ignore later moves of the
    // object.
    if (s.worldSpace) {
        const Placement& pl = placement();
        p.position = pl.transformPoint(offset);
        p.velocity = pl.transformDirection(dir) * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::simulate(float dt) {
    if (dt <= 0.0f) return;
    const ParticleSettings& s = settings_;
    // Age and move the live ones; the dead are dropped in place.
    const float dragScale = std::max(0.0f, 1.0f - s.drag * dt);
    const Vec3 down(0.0f, -s.gravity, 0.0f);
    // Local velocities need gravity in local axes, so that particles still fall toward world down
    // when the object is turned.
    const Vec3 gravity = s.worldSpace ? down : placement().inverseTransformDirection(down);
    std::size_t kept = 0;
    for (Particle& p : particles_) {
        p.age += dt;
        if (p.age >= p.lifetime) continue;
        p.velocity = (p.velocity + gravity * dt) * dragScale;
        p.position += p.velocity * dt;
        // Survivors move forward over the dead in their old order; kept never passes the particle
        // being read, so nothing unread is overwritten.
        particles_[kept++] = p;
    }
    particles_.resize(kept);

    if (!playing_) return;
    // The count drops even when the pool is full, so a burst of 50 with room for 30 emits 30 and
    // forgets the rest.
    for (; burstDue_ > 0; --burstDue_)
        if (static_cast<int>(particles_.size()) < s.maxParticles) emit();
    float emitting = dt;
    if (s.duration > 0.0f) {
        // Only the part of the step inside the duration earns particles: at 10 per second for 1 s,
        // steps of 0.4 s count as 0.4, 0.4 and 0.2. The last share is still emitted below, though
        // playing_ is already false.
        emitting = std::min(dt, std::max(0.0f, s.duration - playedFor_));
        playedFor_ += dt;
        if (playedFor_ >= s.duration) playing_ = false;
    }
    // Fractions carry over: at 20 per second, steps of 0.016 s add 0.32 each, so the fourth
    // reaches 1.28, emits one and keeps 0.28.
    emitDebt_ += s.emissionRate * emitting;
    while (emitDebt_ >= 1.0f) {
        emitDebt_ -= 1.0f;
        // Debt is paid even with no room, so a full pool does not build up a backlog that would
        // burst out later.
        if (static_cast<int>(particles_.size()) >= s.maxParticles) continue;
        emit();
    }
}

Color ParticleSystem::colorOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    const Color& a = settings_.startColor;
    const Color& b = settings_.endColor;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Linear in age: startSize 0.5 with endSizeScale 3 gives 1.0 at half life.
float ParticleSystem::sizeOf(const Particle& p) const {
    const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
    return settings_.startSize * (1.0f + (settings_.endSizeScale - 1.0f) * t);
}

void ParticleSystem::buildQuads(Vec3 right, Vec3 up, FxGeometry& out) const {
    const bool local = !settings_.worldSpace;
    const Mat4 toWorld = local ? placement().localToWorld() : Mat4(1.0f);
    for (const Particle& p : particles_) {
        // Only the centre goes through the object's transform; the quad's edges keep their size in
        // world units.
        const Vec3 c = local ? Vec3(toWorld * Vec4(p.position, 1.0f)) : p.position;
        const float h = sizeOf(p) * 0.5f;
        const Color col = colorOf(p);
        // The output may already hold other quads, so indices count from its current end.
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        out.vertices.push_back({c - right * h - up * h, col, {0, 0}});
        out.vertices.push_back({c - right * h + up * h, col, {0, 1}});
        out.vertices.push_back({c + right * h + up * h, col, {1, 1}});
        out.vertices.push_back({c + right * h - up * h, col, {1, 0}});
        out.indices.insert(out.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
}

}  // namespace eng
