#pragma once
// A particle system: while playing it emits particles at a steady rate from
// a cone (along its object's +z) or a sphere, after a one-shot burst when it
// starts, for a set duration or until stopped; each particle flies with its
// start speed under optional gravity and drag, grows or shrinks and blends
// from the start colour to the end colour over its lifetime (the default end
// colour is transparent, so particles fade out). stop() ends emission at
// once; the live particles keep flying and fade out over the rest of their
// lives. The simulation runs in the frame tick with the scaled frame time,
// so headless runs (no renderer) reach the same state as windowed ones; the
// random source is the system's own, seeded from its settings, so a run is
// repeatable. The renderer draws the particles as camera-facing quads with
// the system's material (default: soft dots, alpha blended, unlit).
#include <cstdint>
#include <random>
#include <vector>

#include "engine/render/Renderable.h"

namespace eng {

enum class EmitterShape { Cone, Sphere };

struct ParticleSettings {
    float emissionRate = 20.0f;  // particles per second while playing
    float lifetime = 1.5f;       // seconds
    float startSpeed = 5.0f;     // units per second
    float speedJitter = 0.2f;    // +- share of startSpeed
    float startSize = 0.5f;      // world units, quad edge
    float endSizeScale = 1.0f;   // size at the end of life relative to startSize
    Color startColor{1, 1, 1, 1};
    Color endColor{1, 1, 1, 0};
    EmitterShape shape = EmitterShape::Cone;
    float coneAngle = 20.0f;  // degrees from +z to the cone's side
    float radius = 0.3f;      // cone: base disc radius; sphere: radius
    float gravity = 0.0f;     // downward acceleration, units per second squared
    float drag = 0.0f;        // velocity scaled by (1 - drag * dt), never below 0
    int maxParticles = 1000;
    bool worldSpace = true;   // false: particles move with the object
    bool playOnAwake = false;  // start playing when first enabled
    std::uint32_t seed = 1;
    int burstCount = 0;     // particles emitted at once each time it starts playing
    float duration = 0.0f;  // seconds of emission before it stops by itself; 0: until stop()
};

struct Particle {
    Vec3 position;  // world, or local when !worldSpace
    Vec3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Renderable {
public:
    ParticleSystem();
    explicit ParticleSystem(ParticleSettings settings);

    Kind renderKind() const override { return Kind::Particles; }

    ParticleSettings& settings() { return settings_; }
    const ParticleSettings& settings() const { return settings_; }

    void play();
    // Emission stops; live particles fade out over the rest of their lives.
    void stop();
    // Removes every live particle (emission is left as it is).
    void clear() { particles_.clear(); }
    bool isPlaying() const { return playing_; }
    std::size_t aliveCount() const { return particles_.size(); }
    const std::vector<Particle>& particles() const { return particles_; }

    // Advances the simulation by dt seconds (the frame tick does this).
    void simulate(float dt);

    // Colour and size of a particle at its age.
    Color colorOf(const Particle& p) const;
    float sizeOf(const Particle& p) const;

    // Appends camera-facing quads, in world space, for the live particles.
    void buildQuads(Vec3 cameraRight, Vec3 cameraUp, FxGeometry& out) const;

    void onEnable() override;
    void onFrameTick() override;

private:
    void emit();

    ParticleSettings settings_;
    std::vector<Particle> particles_;
    std::minstd_rand random_;
    float emitDebt_ = 0.0f;  // particles owed to the emission rate
    float playedFor_ = 0.0f;
    int burstDue_ = 0;
    bool playing_ = false;
    bool awoken_ = false;
};

}  // namespace eng
