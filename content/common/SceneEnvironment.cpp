/*
 * Reads the records that describe a scene's atmosphere and turns sky and fog data into scene
 * objects. The readers check ranges and the relations between fields, while build checks nothing
 * and uses the data as it comes, so data made by hand has to keep the same rules. All colours in
 * these records go through readColor. Nothing is kept between calls.
 */
#include "content/common/SceneEnvironment.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/Lighting.h"
#include "engine/render/Sky.h"

namespace content {

using eng::DataErrorKind;
using eng::DataNode;

// Creates two new objects on each call and looks for no existing ones, so it is meant to run once
// per scene. The turnSpeed in the sky data is not applied here; a caller that wants a turning sky
// uses the returned sky for it.
eng::Sky& SceneEnvironment::build(eng::Scene& scene, const SkyData& s, const FogData& f) {
    eng::SceneObject& world = scene.createObject("Environment");
    eng::EnvironmentSettings env;
    env.fog.mode = eng::FogMode::Linear;
    env.fog.color = f.color;
    env.fog.start = f.start;
    env.fog.end = f.end;
    env.ambientSky = s.ambientSky;
    env.ambientGround = s.ambientGround;
    world.addComponent<eng::RenderEnvironment>(env);
    auto& sky = world.addComponent<eng::Sky>();
    sky.horizon = s.horizon;
    sky.zenith = s.zenith;
    sky.material()->setFloat(eng::Sky::kCloudCover, s.cloudCover);
    // A rotation of 0 is not written, so the material then keeps the value it came with.
    if (s.rotation != 0.0f) sky.material()->setFloat(eng::Sky::kRotation, s.rotation);

    eng::SceneObject& sun = scene.createObject("Sun");
    // The sun's object faces along sunDirection. With the default (0.5, -0.6, 0.6) it looks
    // downward, so the light falls from above.
    sun.placement().setRotation(eng::lookRotation(eng::normalized(s.sunDirection)));
    sun.addComponent<eng::DirectionalLight>(s.sunColor, s.sunIntensity);
    return sky;
}

// At least three numbers are asked for, so v[0] to v[2] can be read without a test. Alpha is 1
// when the fourth is left out: [0.2, 0.4, 0.6] becomes (0.2, 0.4, 0.6, 1).
eng::Color SceneEnvironment::readColor(const DataNode& n) {
    const std::vector<float> v = n.asNumbers(3, 4, 0.0, 1.0);
    return {v[0], v[1], v[2], v.size() == 4 ? v[3] : 1.0f};
}

SkyData SceneEnvironment::readSky(const DataNode& sky) {
    sky.expectObject({"horizon", "zenith", "cloudCover", "rotation", "turnSpeed", "sunDirection", "sunColor", "sunIntensity",
                      "ambientSky", "ambientGround"});
    SkyData s;
    s.horizon = readColor(sky.at("horizon"));
    s.zenith = readColor(sky.at("zenith"));
    s.cloudCover = sky.number("cloudCover", 0.0, 1.0);
    // The fallbacks of 0 let a file leave out both rotation and turnSpeed: the sky then starts
    // unturned and stands still.
    s.rotation = sky.number("rotation", -360.0, 360.0, 0.0f);
    s.turnSpeed = sky.number("turnSpeed", -360.0, 360.0, 0.0f);
    s.sunDirection = sky.at("sunDirection").asVec3();
    // build normalises this vector, which has no meaning at a length of zero. Other lengths make
    // no difference: (0, -2, 0) and (0, -1, 0) give the same sun.
    if (glm::length(s.sunDirection) < 1e-3f) sky.at("sunDirection").fail(DataErrorKind::OutOfRange, "the sun needs a direction");
    s.sunColor = readColor(sky.at("sunColor"));
    s.sunIntensity = sky.number("sunIntensity", 0.0, 10.0);
    s.ambientSky = readColor(sky.at("ambientSky"));
    s.ambientGround = readColor(sky.at("ambientGround"));
    return s;
}

FogData SceneEnvironment::readFog(const DataNode& fog) {
    fog.expectObject({"color", "start", "end"});
    FogData f;
    f.color = readColor(fog.at("color"));
    f.start = fog.number("start", 0.0, 1e6);
    f.end = fog.number("end", 0.0, 1e6);
    // Linear fog divides by end minus start, so equal values are refused as well: 300 and 300
    // would divide by zero.
    if (f.end <= f.start) fog.at("end").fail(DataErrorKind::OutOfRange, "the fog must end beyond its start");
    return f;
}

eng::ParticleSettings SceneEnvironment::readParticles(const DataNode& p) {
    p.expectObject({"emissionRate", "lifetime", "startSpeed", "speedJitter", "startSize", "endSizeScale", "startColor",
                    "endColor", "shape", "coneAngle", "radius", "gravity", "drag", "maxParticles", "worldSpace",
                    "playOnAwake", "seed", "burstCount", "duration"});
    // Starts from the engine's own defaults, which serve as fallbacks below. The emission rate,
    // lifetime, start speed, start size and both colours are read without one.
    eng::ParticleSettings s;
    s.emissionRate = p.number("emissionRate", 0.0, 10000.0);
    // The lower limit of 0.01 keeps the lifetime above zero, so a particle's age can be divided by
    // it.
    s.lifetime = p.number("lifetime", 0.01, 600.0);
    s.startSpeed = p.number("startSpeed", 0.0, 10000.0);
    s.speedJitter = p.number("speedJitter", 0.0, 1.0, s.speedJitter);
    s.startSize = p.number("startSize", 0.0, 1000.0);
    s.endSizeScale = p.number("endSizeScale", 0.0, 1000.0, s.endSizeScale);
    s.startColor = readColor(p.at("startColor"));
    s.endColor = readColor(p.at("endColor"));
    if (auto shape = p.find("shape")) {
        const std::string v = shape->asText();
        if (v == "cone") s.shape = eng::EmitterShape::Cone;
        else if (v == "sphere") s.shape = eng::EmitterShape::Sphere;
        else shape->fail(DataErrorKind::Invalid, "'" + v + "' is not one of cone, sphere");
    }
    s.coneAngle = p.number("coneAngle", 0.0, 180.0, s.coneAngle);
    s.radius = p.number("radius", 0.0, 1000.0, s.radius);
    s.gravity = p.number("gravity", -1000.0, 1000.0, s.gravity);
    s.drag = p.number("drag", 0.0, 100.0, s.drag);
    s.maxParticles = p.integer("maxParticles", 1, 100000, s.maxParticles);
    s.worldSpace = p.flag("worldSpace", s.worldSpace);
    s.playOnAwake = p.flag("playOnAwake", s.playOnAwake);
    // Read as an int, hence the limit of 1 << 30 = 1073741824, which fits a 32-bit int. The
    // default seed is cast to int for the call and the result back to unsigned.
    s.seed = static_cast<std::uint32_t>(p.integer("seed", 0, 1 << 30, static_cast<int>(s.seed)));
    s.burstCount = p.integer("burstCount", 0, 100000, s.burstCount);
    s.duration = p.number("duration", 0.0, 600.0, s.duration);
    return s;
}

}  // namespace content
