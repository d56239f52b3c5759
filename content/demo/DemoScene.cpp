/*
 * Builds the demo: a valley made from noise with a sea, a fixed camera, five rings joined by a
 * line, a parked and a flying plane, and scattered trees. Sky, fog and exhaust come from data
 * files through DemoLook::read, which checkDemoScene also runs on its own to test the files
 * without a scene. The height field is made before the things that stand on it, because the parked
 * plane and the trees take their heights from it. Positions come from constants and a fixed hash,
 * not from a random source.
 */
#include "content/demo/DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "content/common/SceneEnvironment.h"
#include "engine/data/DataFolder.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Noise.h"
#include "engine/math/Scalar.h"
#include "engine/math/Rotation.h"
#include "engine/math/Vector.h"
#include "engine/render/Camera.h"
#include "engine/render/Lighting.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sky.h"
#include "flight/ArrowAnimator.h"
#include "flight/Rotate.h"
#include "flight/SkyBoxRotate.h"

namespace content {

namespace {

using eng::Color;
using eng::Mat4;
using eng::Vec3;

// Spins an object about its own z axis.
void spin(eng::SceneObject& object, float degreesPerSecond) {
    auto& rotate = object.addComponent<flight::Rotate>();
    rotate.rotationAxis = flight::RotationAxis::z;
    rotate.speed = degreesPerSecond;
}

// ---- terrain ----

constexpr int kGrid = 161;
// 161 points make 160 cells, so the ground is 1600 units on a side. From the origin below it
// covers x from -800 to 800 and z from -300 to 1300.
constexpr float kCell = 10.0f;
constexpr Vec3 kTerrainOrigin{-800.0f, 0.0f, -300.0f};

// World height of the valley: rolling grass along the course, mountains on
// both sides and far ahead, a bay of the sea on the right.
float valleyHeight(float x, float z) {
    // For noise between 0 and 1, taking off 0.5 centres it on zero, so the hills rise and fall by
    // up to 18.
    const float hills = (eng::fractalNoise(x / 260.0f + 3.1f, z / 260.0f + 7.3f, 4) - 0.5f) * 36.0f;
    // Folds the noise about its middle: 0.5 gives 1, the crest of a ridge, while 0 and 1 both give
    // 0. Squaring it further down makes the side crests narrower.
    const float ridge = 1.0f - std::abs(2.0f * eng::fractalNoise(x / 170.0f + 11.0f, z / 170.0f + 2.0f, 3) - 1.0f);
    // 0 within 90 units of the valley's centre line and 1 from 520 on. The centre line is not
    // straight: it swings up to 40 units either way as z grows.
    const float side = eng::smoothStep(90.0f, 520.0f, std::abs(x - 40.0f * std::sin(z / 300.0f)));
    const float far = eng::smoothStep(450.0f, 1100.0f, z);
    // Along the start of the course side and far are both 0, which leaves 7 plus the hills. At
    // full side and ridge 30 + 120 = 150 is added, and at full far another 20 + 90 = 110.
    float h = 7.0f + hills + side * (30.0f + 120.0f * ridge * ridge) + far * (20.0f + 90.0f * ridge);
    // The bay: sinks the ground toward a point right of the course.
    const float bay = 1.0f - eng::smoothStep(120.0f, 330.0f, std::hypot(x - 330.0f, (z - 120.0f) * 0.8f));
    // Blends toward -12 instead of subtracting, so where bay is 1 the ground is at -12 whatever
    // the hills did, below the sea at 0. Halfway, a height of 20 becomes 10 - 6 = 4.
    h = h * (1.0f - bay) + (-12.0f) * bay;
    return h;
}

// Grid indices become world positions by way of kTerrainOrigin. Whoever samples the field has to
// go the other way and subtract the origin first, as the parked plane and the trees do.
eng::HeightField makeValley() {
    eng::HeightField f(kGrid, kGrid, kCell);
    for (int z = 0; z < kGrid; ++z)
        for (int x = 0; x < kGrid; ++x)
            f.at(x, z) = valleyHeight(kTerrainOrigin.x + static_cast<float>(x) * kCell,
                                      kTerrainOrigin.z + static_cast<float>(z) * kCell);
    return f;
}

// ---- models from parts ----

Mat4 pose(Vec3 position, Vec3 eulerDegrees = Vec3(0.0f), Vec3 scale = Vec3(1.0f)) {
    // The matrices act from right to left: a part is scaled along its own axes, then turned, then
    // moved. In another order the scale would stretch the turned part or its offset.
    return glm::translate(Mat4(1.0f), position) * glm::mat4_cast(eng::fromEuler(eulerDegrees)) *
           glm::scale(Mat4(1.0f), scale);
}

// A small propeller plane, nose along +z, about 9 units long.
eng::Mesh makePlane(Color body, Color trim) {
    using eng::MeshFactory;
    eng::Mesh m;
    // The capsule and the cone stand along y as made, so 90 degrees about x lays them along z, the
    // plane's length. The wheels below are turned about z instead, which puts their axles along x.
    m.append(MeshFactory::capsule(0.8f, 8.0f, 12, 8), pose({0, 0, 0}, {90, 0, 0}), body);
    m.append(MeshFactory::cone(0.8f, 1.2f, 12), pose({0, 0, 4.3f}, {90, 0, 0}), trim);
    m.append(MeshFactory::box({10.0f, 0.18f, 1.7f}), pose({0, -0.25f, 0.6f}), trim);
    m.append(MeshFactory::box({3.6f, 0.14f, 0.9f}), pose({0, 0.1f, -3.4f}), trim);
    m.append(MeshFactory::box({0.14f, 1.5f, 1.0f}), pose({0, 0.75f, -3.4f}), body);
    m.append(MeshFactory::sphere(0.62f, 10, 6), pose({0, 0.55f, 1.0f}, {0, 0, 0}, {1.0f, 0.8f, 1.6f}),
             Color{0.35f, 0.75f, 0.95f, 1.0f});
    // A leg is 1.2 long and centred at -0.9, so it reaches from -0.3, at the wing, down to -1.5,
    // the centre of its wheel.
    m.append(MeshFactory::cylinder(0.12f, 1.2f, 6), pose({1.6f, -0.9f, 1.0f}), Color{0.2f, 0.2f, 0.22f, 1.0f});
    m.append(MeshFactory::cylinder(0.12f, 1.2f, 6), pose({-1.6f, -0.9f, 1.0f}), Color{0.2f, 0.2f, 0.22f, 1.0f});
    m.append(MeshFactory::cylinder(0.35f, 0.25f, 10), pose({1.6f, -1.5f, 1.0f}, {0, 0, 90}), Color{0.15f, 0.15f, 0.15f, 1.0f});
    m.append(MeshFactory::cylinder(0.35f, 0.25f, 10), pose({-1.6f, -1.5f, 1.0f}, {0, 0, 90}), Color{0.15f, 0.15f, 0.15f, 1.0f});
    return m;
}

eng::Mesh makePropeller() {
    eng::Mesh m;
    // Centred on the origin and thin along z, so that a turn about z spins it in place. It is a
    // mesh apart from the plane's because it moves against the body.
    m.append(eng::MeshFactory::box({3.0f, 0.3f, 0.08f}), Mat4(1.0f), Color{0.25f, 0.22f, 0.2f, 1.0f});
    return m;
}

eng::Mesh makeTree() {
    eng::Mesh m;
    // The trunk is 2.5 high and centred at 1.25, so its foot is at y = 0 and a tree can be placed
    // by the height of the ground.
    m.append(eng::MeshFactory::cylinder(0.35f, 2.5f, 6), pose({0, 1.25f, 0}), Color{0.45f, 0.30f, 0.18f, 1.0f});
    m.append(eng::MeshFactory::cone(2.4f, 5.0f, 7), pose({0, 4.2f, 0}), Color{0.16f, 0.52f, 0.22f, 1.0f});
    m.append(eng::MeshFactory::cone(1.8f, 3.6f, 7), pose({0, 6.4f, 0}), Color{0.20f, 0.60f, 0.26f, 1.0f});
    return m;
}

// Mixes the bits so that neighbouring seeds give values that look unrelated. The multiplications
// may overflow, which for unsigned numbers wraps by definition, so a seed gives the same value on
// every run.
std::uint32_t mix(std::uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

// Keeps the low 24 bits, 0 to 16777215, and divides by that maximum, so the result runs from 0 to
// 1 with both ends possible. A float holds 24-bit whole numbers exactly.
float unit(std::uint32_t seed) { return static_cast<float>(mix(seed) & 0xffffffu) / 16777215.0f; }

// What the demo's file (scenes/demo.json) sets: the sky, the fog and the
// particle preset of the parked plane's exhaust.
struct DemoLook {
    SkyData sky;
    FogData fog;
    eng::ParticleSettings exhaust;

    static DemoLook read(const eng::DataFolder& folder) {
        const eng::DataDocument doc = folder.load("scenes/demo.json");
        const eng::DataNode root = doc.root();
        root.expectObject({"sky", "fog", "exhaust"});
        // The exhaust is left at its defaults here and filled once its preset has been found.
        DemoLook look{SceneEnvironment::readSky(root.at("sky")), SceneEnvironment::readFog(root.at("fog")), {}};
        const std::string preset = root.text("exhaust");
        const eng::DataDocument effects = folder.load("effects/particles.json");
        const auto node = effects.root().at("presets").find(preset);
        // An unknown preset is reported at the demo file's "exhaust" entry, where the wrong name
        // stands, and not in the effects file.
        if (!node) root.at("exhaust").fail(eng::DataErrorKind::Invalid, "no particle preset '" + preset + "' (effects/particles.json)");
        look.exhaust = SceneEnvironment::readParticles(*node);
        return look;
    }
};

// Mesh and material are shared pointers, so many objects can draw the same ones, as the rings and
// the trees do. The object is returned for the caller to place.
eng::SceneObject& addMesh(eng::Scene& scene, const std::string& name, std::shared_ptr<eng::Mesh> mesh,
                          std::shared_ptr<eng::Material> material) {
    auto& o = scene.createObject(name);
    o.addComponent<eng::MeshRenderer>(std::move(mesh), std::move(material));
    return o;
}

}  // namespace

// Drops the result; what counts is the error that read throws when a file does not fit.
void checkDemoScene(const eng::DataFolder& folder) { (void)DemoLook::read(folder); }

void buildDemoScene(eng::Scene& scene) {
    // Atmosphere, light and sky, and the exhaust's look, from the demo's file.
    const DemoLook look = DemoLook::read(eng::DataFolder::of(scene.engine()));
    eng::Sky& sky = SceneEnvironment::build(scene, look.sky, look.fog);
    sky.object().addComponent<flight::SkyBoxRotate>().SkyBoxSpeed = look.sky.turnSpeed;

    // Ground and sea.
    const eng::HeightField valley = makeValley();
    eng::TerrainPalette palette;
    palette.sandHeight = 2.2f;
    palette.snowHeight = 95.0f;
    palette.grassLow = {0.45f, 0.74f, 0.28f, 1.0f};
    palette.grassHigh = {0.24f, 0.56f, 0.24f, 1.0f};
    palette.variation = 0.09f;
    auto& terrain = scene.createObject("Terrain");
    // The field already holds world heights and the origin's y is 0, so this moves the ground only
    // in x and z.
    terrain.placement().setPosition(kTerrainOrigin);
    auto terrainMaterial = eng::Material::make();
    for (eng::Mesh& chunk : eng::MeshFactory::terrainChunks(valley, 20, palette))  // culled piece by piece
        terrain.createChild("Terrain Chunk")
            .addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(std::move(chunk)), terrainMaterial);

    auto sea = std::make_shared<eng::Mesh>(eng::MeshFactory::plane(6000.0f, 6000.0f));
    auto seaMaterial = eng::Material::make({0.18f, 0.56f, 0.84f, 1.0f});
    // The surface lies at y = 0, so ground below that, such as the bay, is under water. At 6000
    // units wide the sea reaches past the terrain on every side.
    addMesh(scene, "Sea", sea, seaMaterial).placement().setPosition({0.0f, 0.0f, 300.0f});

    // Camera: fixed, above the start of the course, looking down it.
    auto& cameraObject = scene.createObject(kDemoCameraName);
    cameraObject.setTag(std::string(eng::Camera::kMainCameraTag));
    cameraObject.placement().setPosition({0.0f, 32.0f, -72.0f});
    cameraObject.placement().setEulerAngles({7.0f, 0.0f, 0.0f});
    auto& camera = cameraObject.addComponent<eng::Camera>();
    camera.setFieldOfView(60.0f);
    camera.setClipPlanes(0.5f, 3000.0f);

    // The course: rings facing the way to the next one, and the line through them.
    const std::vector<Vec3> course = {{0.0f, 29.0f, -28.0f}, {22.0f, 36.0f, 55.0f}, {-12.0f, 44.0f, 140.0f},
                                      {30.0f, 52.0f, 230.0f}, {5.0f, 60.0f, 330.0f}};
    auto ringMesh = std::make_shared<eng::Mesh>(eng::MeshFactory::torus(kDemoRingRadius, kDemoRingTube, 40, 10));
    auto ringMaterial = eng::Material::make({1.0f, 0.55f, 0.08f, 1.0f});
    for (std::size_t i = 0; i < course.size(); ++i) {
        // A ring faces along the line from the ring before it to the one after. At either end the
        // missing neighbour is made by repeating the nearest step, which needs a course of at
        // least two points. For the first ring next - prev is (44, 14, 166), which once flattened
        // points about 15 degrees from +z toward +x.
        const Vec3 next = i + 1 < course.size() ? course[i + 1] : course[i] + (course[i] - course[i - 1]);
        const Vec3 prev = i > 0 ? course[i - 1] : course[i] - (course[i + 1] - course[i]);
        // The first ring has a name of its own and the others count from 2: index 1 is "Check
        // Point Ring 2".
        auto& ring = addMesh(scene, i == 0 ? std::string(kDemoRingName) : "Check Point Ring " + std::to_string(i + 1),
                             ringMesh, ringMaterial);
        ring.setTag("Check Point");
        ring.placement().setPosition(course[i]);
        Vec3 facing = eng::normalized(next - prev);
        facing.y = 0.0f;  // upright rings
        // Dropping y shortens the vector, so it is normalised again. Neighbours straight above one
        // another would leave nothing to normalise, so the course has to move in x or z.
        ring.placement().setRotation(eng::lookRotation(eng::normalized(facing)));
    }
    // The line begins 32 units before the first ring, at z = -60, and then runs through the rings'
    // centres.
    std::vector<Vec3> path{{0.0f, 26.0f, -60.0f}};
    path.insert(path.end(), course.begin(), course.end());
    auto& lineObject = scene.createObject(kDemoCourseLineName);
    eng::LineStyle lineStyle;
    lineStyle.width = 2.2f;
    lineStyle.color = {0.35f, 0.95f, 1.0f, 0.9f};
    lineObject.addComponent<eng::LineRenderer>(path, lineStyle);
    // The arrows scroll forward 1.5 tiles a second at the demo's 60 frames a second.
    lineObject.addComponent<flight::ArrowAnimator>().speed = -1.5f / 60.0f;

    // The parked plane with its exhaust, and a second plane in the air.
    auto planeMesh = std::make_shared<eng::Mesh>(makePlane({0.92f, 0.18f, 0.16f, 1.0f}, {0.98f, 0.96f, 0.92f, 1.0f}));
    auto propellerMesh = std::make_shared<eng::Mesh>(makePropeller());
    auto planeMaterial = eng::Material::make();
    const Vec3 parkedAt{-15.0f, 0.0f, -14.0f};
    // The height comes from the field, and the y in parkedAt is not used. heightAt wants distances
    // from the terrain's corner: x -15 becomes 785 and z -14 becomes 286.
    const float ground = valley.heightAt(parkedAt.x - kTerrainOrigin.x, parkedAt.z - kTerrainOrigin.z);
    auto& parked = addMesh(scene, "Parked Plane", planeMesh, planeMaterial);
    // The wheels reach 1.5 + 0.35 = 1.85 below the plane's origin, so lifting it by 1.65 sets them
    // about 0.2 into the ground, leaving the tilt aside.
    parked.placement().setPosition({parkedAt.x, ground + 1.65f, parkedAt.z});
    parked.placement().setEulerAngles({-4.0f, 35.0f, 0.0f});
    // A child of the plane, so its place and its spin axis follow the plane's tilt.
    auto& propeller = parked.createChild("Propeller");
    propeller.placement().setLocalPosition({0.0f, 0.0f, 4.95f});
    propeller.addComponent<eng::MeshRenderer>(propellerMesh, planeMaterial);
    spin(propeller, 900.0f);
    auto& exhaust = parked.createChild(kDemoExhaustName);
    exhaust.placement().setLocalPosition({0.0f, 0.1f, -4.2f});
    // The half turn about y points the emitter's z axis back past the tail.
    exhaust.placement().setLocalEulerAngles({-10.0f, 180.0f, 0.0f});
    exhaust.addComponent<eng::ParticleSystem>(look.exhaust);

    // The colours are baked into the mesh, so a plane in other colours needs a mesh of its own;
    // the propeller mesh and the material are shared.
    auto flyerMesh = std::make_shared<eng::Mesh>(makePlane({0.15f, 0.45f, 0.95f, 1.0f}, {1.0f, 0.85f, 0.15f, 1.0f}));
    auto& flyer = addMesh(scene, "Flying Plane", flyerMesh, planeMaterial);
    flyer.placement().setPosition({-30.0f, 42.0f, 30.0f});
    flyer.placement().setEulerAngles({-8.0f, -25.0f, 28.0f});
    auto& flyerProp = flyer.createChild("Propeller");
    flyerProp.placement().setLocalPosition({0.0f, 0.0f, 4.95f});
    flyerProp.addComponent<eng::MeshRenderer>(propellerMesh, planeMaterial);
    spin(flyerProp, 1400.0f);

    // Trees on gentle grass, placed by a fixed hash.
    auto treeMesh = std::make_shared<eng::Mesh>(makeTree());
    auto treeMaterial = eng::Material::make();
    int planted = 0;
    // A rejected spot uses up a try but not a tree. The limit of 2000 tries ends the loop when too
    // few spots suit, and fewer than 90 trees then stand.
    for (std::uint32_t i = 0; planted < 90 && i < 2000; ++i) {
        // x and z take different seeds, 7 and 8 for i = 3, so they do not move together. The trees
        // fall within x -260 to 260 and z -60 to 500.
        const float x = -260.0f + 520.0f * unit(i * 2u + 1u);
        const float z = -60.0f + 560.0f * unit(i * 2u + 2u);
        if (std::abs(x) < 8.0f && z < 0.0f) continue;  // keep the start clear
        const float lx = x - kTerrainOrigin.x, lz = z - kTerrainOrigin.z;
        const float h = valley.heightAt(lx, lz);
        // Adds up the height changes over 4 units in x and in z, whichever way they go: a rise of
        // 1 and a drop of 1.5 give 2.5, still under the limit of 3.
        const float slope = std::abs(valley.heightAt(lx + 4.0f, lz) - h) + std::abs(valley.heightAt(lx, lz + 4.0f) - h);
        // The lower limit follows the palette: with sand up to 2.2, trees start at 3.2.
        if (h < palette.sandHeight + 1.0f || h > 60.0f || slope > 3.0f) continue;
        auto& tree = addMesh(scene, "Tree", treeMesh, treeMaterial);
        const float s = 0.8f + 0.6f * unit(i * 7u + 3u);
        // Sinks the trunk's foot 0.3 into the ground, so that it does not hang free on the
        // downhill side.
        tree.placement().setPosition({x, h - 0.3f, z});
        tree.placement().setEulerAngles({0.0f, 360.0f * unit(i * 5u + 4u), 0.0f});
        tree.placement().setLocalScale(Vec3(s));
        ++planted;
    }
}

}  // namespace content
