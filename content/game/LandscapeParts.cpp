/*
 * Builds the ground, airfield, water and scenery that landscapes are put together from. The height
 * sampler fills a field from a function of world position, and buildGround turns that field into
 * both drawn chunks and a collider. flatDistance and landMask tell such a function where the
 * airfield needs level ground. Builders create their scene objects in any case but add meshes only
 * when the engine has a renderer, so a headless run keeps the ground collision and skips the
 * drawing.
 */
#include "content/game/LandscapeParts.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "content/game/ContentMath.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Scalar.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/HeightField.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace content::game {

namespace {

using eng::Color;
using eng::MeshFactory;
using eng::Vec3;

eng::Mesh runwayMesh(const RunwayData& r) {
    const float len = r.endZ - r.startZ;
    const float mid = (r.endZ + r.startZ) * 0.5f;
    const float w = r.halfWidth * 2.0f;
    const Color white{0.95f, 0.95f, 0.95f, 1.0f};
    eng::Mesh m;
    // Each slab is centred at half its thickness and so rests on y = 0. The tops rise from
    // surround (0.06) to runway (0.08) to paint (0.09); equal heights would make the overlapping
    // faces flicker.
    m.append(MeshFactory::box({w + 4.0f, 0.06f, len + 8.0f}), pose({0, 0.03f, mid}), Color{0.32f, 0.34f, 0.36f, 1.0f});
    m.append(MeshFactory::box({w, 0.08f, len}), pose({0, 0.04f, mid}), Color{0.22f, 0.23f, 0.25f, 1.0f});
    // Centre-line dashes, side stripes and the threshold bars at both ends.
    for (float z = r.startZ + 60.0f; z < r.endZ - 60.0f; z += 30.0f)
        m.append(MeshFactory::box({0.8f, 0.09f, 14.0f}), pose({0, 0.045f, z}), white);
    for (float side : {-1.0f, 1.0f})
        m.append(MeshFactory::box({0.6f, 0.09f, len - 4.0f}), pose({side * (r.halfWidth - 1.2f), 0.045f, mid}), white);
    for (float end : {r.startZ + 14.0f, r.endZ - 14.0f})
        for (int i = 0; i < 8; ++i) {
            // The bars count from the left edge in steps of 3.6, with 3 extra after the fourth to
            // open the middle. At half width 15 the centres run from -14 to -3.2 and from 3.4 to
            // 14.2. Another width shifts the row but does not spread it.
            const float x = -r.halfWidth + 2.5f + static_cast<float>(i) * 3.6f + (i >= 4 ? 3.0f : 0.0f);
            m.append(MeshFactory::box({1.6f, 0.09f, 18.0f}), pose({x - 1.5f, 0.045f, end}), white);
        }
    // Aiming points: two broad bars a little in from each end.
    for (float z : {r.startZ + 110.0f, r.endZ - 110.0f})
        for (float side : {-1.0f, 1.0f}) m.append(MeshFactory::box({3.0f, 0.09f, 24.0f}), pose({side * 6.0f, 0.045f, z}), white);
    // Edge lights.
    for (float z = r.startZ; z <= r.endZ; z += 40.0f)
        for (float side : {-1.0f, 1.0f})
            m.append(MeshFactory::sphere(0.35f, 6, 4), pose({side * (r.halfWidth + 1.5f), 0.35f, z}),
                     z <= r.startZ + 1.0f ? Color{0.3f, 1.0f, 0.4f, 1.0f} : Color{1.0f, 0.95f, 0.7f, 1.0f});
    // The apron west of the runway and the taxiway joining it.
    m.append(MeshFactory::box({120.0f, 0.06f, 150.0f}), pose({-95.0f, 0.03f, -345.0f}), Color{0.55f, 0.56f, 0.57f, 1.0f});
    // Slightly higher than the apron, so it covers it where they overlap between x = -37 and -35.
    // Apron and taxiway have fixed places and do not follow the runway data.
    m.append(MeshFactory::box({22.0f, 0.065f, 14.0f}), pose({-26.0f, 0.032f, -300.0f}), Color{0.40f, 0.41f, 0.43f, 1.0f});
    m.append(MeshFactory::box({0.5f, 0.08f, 140.0f}), pose({-60.0f, 0.04f, -345.0f}), Color{1.0f, 0.85f, 0.2f, 1.0f});
    return m;
}

eng::Mesh buildingsMesh() {
    eng::Mesh m;
    // Two round-roofed hangars facing the runway.
    for (float z : {-312.0f, -370.0f}) {
        // The turn by 90 degrees lays the cylinder along x, and with its axis at ground level only
        // the upper half shows: a round roof 9 high.
        m.append(MeshFactory::cylinder(9.0f, 24.0f, 24), pose({-110.0f, 0.0f, z}, {0, 0, 90}), Color{0.62f, 0.66f, 0.62f, 1.0f});
        m.append(MeshFactory::box({0.6f, 6.2f, 13.0f}), pose({-97.8f, 3.1f, z}), Color{0.95f, 0.95f, 0.93f, 1.0f});
        // The front layers end at x = -97.5, -97.25 and -97.175, each a little nearer the runway,
        // so the door and its ribs stay visible.
        m.append(MeshFactory::box({0.7f, 5.6f, 11.4f}), pose({-97.6f, 2.8f, z}), Color{0.24f, 0.27f, 0.32f, 1.0f});
        for (int i = 0; i < 4; ++i)
            m.append(MeshFactory::box({0.75f, 5.3f, 0.2f}), pose({-97.55f, 2.65f, z - 4.2f + 2.8f * static_cast<float>(i)}),
                     Color{0.5f, 0.53f, 0.58f, 1.0f});
        m.append(MeshFactory::box({1.0f, 0.8f, 10.0f}), pose({-97.8f, 7.0f, z}), Color{0.9f, 0.25f, 0.2f, 1.0f});
    }
    // The control tower.
    const Vec3 t{-72.0f, 0.0f, -232.0f};
    m.append(MeshFactory::box({7.0f, 18.0f, 7.0f}), pose(t + Vec3(0, 9.0f, 0)), Color{0.93f, 0.92f, 0.88f, 1.0f});
    m.append(MeshFactory::box({7.2f, 1.0f, 7.2f}), pose(t + Vec3(0, 6.0f, 0)), Color{0.9f, 0.3f, 0.22f, 1.0f});
    // The cab spans heights 18 to 22.2: it stands on the shaft's top and the roof slab starts
    // where it ends.
    m.append(MeshFactory::box({10.0f, 4.2f, 10.0f}), pose(t + Vec3(0, 20.1f, 0)), Color{0.35f, 0.7f, 0.95f, 1.0f});
    m.append(MeshFactory::box({11.0f, 0.8f, 11.0f}), pose(t + Vec3(0, 22.6f, 0)), Color{0.95f, 0.95f, 0.95f, 1.0f});
    m.append(MeshFactory::box({10.4f, 0.6f, 10.4f}), pose(t + Vec3(0, 17.9f, 0)), Color{0.95f, 0.95f, 0.95f, 1.0f});
    m.append(MeshFactory::cylinder(0.15f, 5.0f, 6), pose(t + Vec3(2.5f, 25.5f, 2.5f)), Color{0.8f, 0.8f, 0.8f, 1.0f});
    m.append(MeshFactory::sphere(0.4f, 6, 4), pose(t + Vec3(2.5f, 28.1f, 2.5f)), Color{1.0f, 0.2f, 0.15f, 1.0f});
    // Fuel tanks and a small office.
    for (float x : {-150.0f, -140.0f}) {
        m.append(MeshFactory::cylinder(3.6f, 6.0f, 16), pose({x, 3.0f, -222.0f}), Color{0.95f, 0.95f, 0.95f, 1.0f});
        m.append(MeshFactory::cylinder(3.65f, 0.8f, 16), pose({x, 4.2f, -222.0f}), Color{0.15f, 0.45f, 0.85f, 1.0f});
    }
    m.append(MeshFactory::box({16.0f, 5.0f, 9.0f}), pose({-92.0f, 2.5f, -205.0f}), Color{0.98f, 0.86f, 0.62f, 1.0f});
    m.append(MeshFactory::box({17.0f, 0.6f, 10.0f}), pose({-92.0f, 5.3f, -205.0f}), Color{0.7f, 0.25f, 0.2f, 1.0f});
    // The windsock beside the runway's start.
    const Vec3 w{-30.0f, 0.0f, -440.0f};
    m.append(MeshFactory::cylinder(0.15f, 7.0f, 6), pose(w + Vec3(0, 3.5f, 0)), Color{0.9f, 0.9f, 0.9f, 1.0f});
    // Each cone is narrower, 0.95 further out and 0.1 lower than the last; being 1 long, they
    // overlap slightly and leave no gaps.
    for (int i = 0; i < 4; ++i)
        m.append(MeshFactory::cone(0.75f - 0.12f * static_cast<float>(i), 1.0f, 10),
                 pose(w + Vec3(0.9f + 0.95f * static_cast<float>(i), 6.8f - 0.1f * static_cast<float>(i), 0), {0, 0, 90}),
                 i % 2 == 0 ? Color{1.0f, 0.45f, 0.1f, 1.0f} : Color{0.98f, 0.98f, 0.98f, 1.0f});
    return m;
}

}  // namespace

float LandscapeParts::flatDistance(float x, float z) {
    // The smaller distance to two rectangles is the distance to their union: (-200, -300) is 110
    // from the first and 10 from the second, so 10.
    return std::min(outside(x, z, -90.0f, 90.0f, -1300.0f, 1050.0f), outside(x, z, -190.0f, 60.0f, -600.0f, -160.0f));
}

// 0 up to 60 units from the flat area, 1 from 340 on, and one half at 200.
float LandscapeParts::landMask(float x, float z) { return eng::smoothStep(60.0f, 340.0f, flatDistance(x, z)); }

bool LandscapeParts::drawn(const eng::Scene& scene) { return scene.engine().system<eng::Renderer>() != nullptr; }

eng::TerrainPalette LandscapeParts::palette(const TerrainData& terrain, const eng::TerrainPalette& fallback) {
    // All or nothing: level colours replace the listed fields together and are not mixed with the
    // fallback.
    if (!terrain.colors) return fallback;
    const TerrainColors& c = *terrain.colors;
    eng::TerrainPalette p;
    p.sandHeight = c.sandHeight;
    p.snowHeight = c.snowHeight;
    p.rockSlope = c.rockSlope;
    p.sand = c.sand;
    p.grassLow = c.grassLow;
    p.grassHigh = c.grassHigh;
    p.rock = c.rock;
    p.snow = c.snow;
    p.variation = c.variation;
    return p;
}

// The function gets world coordinates: with origin.x = -500 and cells of 10, column 3 is sampled
// at -470. buildGround places the terrain at the same origin, which keeps the samples where they
// were taken.
eng::HeightField LandscapeParts::sample(const TerrainData& t, const std::function<float(float, float)>& height) {
    eng::HeightField field(t.width, t.depth, t.cellSize);
    for (int z = 0; z < t.depth; ++z)
        for (int x = 0; x < t.width; ++x)
            field.at(x, z) = height(t.origin.x + static_cast<float>(x) * t.cellSize, t.origin.z + static_cast<float>(z) * t.cellSize);
    return field;
}

void LandscapeParts::buildGround(eng::Scene& scene, const TerrainData& t, const eng::TerrainPalette& palette, eng::HeightField field) {
    eng::SceneObject& terrain = scene.createObject("Terrain");
    terrain.placement().setPosition(t.origin);
    if (drawn(scene)) {
        auto material = eng::Material::make();
        for (eng::Mesh& chunk : MeshFactory::terrainChunks(field, 16, palette))
            terrain.createChild("Terrain Chunk").addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(std::move(chunk)), material);
    }
    // Outside the drawn check, since planes need the ground without a renderer too; it uses the
    // same heights as the chunks.
    terrain.addComponent<eng::HeightFieldCollider>().setHeights(field.width, field.depth, field.cellSize, field.heights);
}

void LandscapeParts::buildAirfield(eng::Scene& scene, const RunwayData& runway) {
    eng::SceneObject& strip = scene.createObject("Runway");
    eng::SceneObject& buildings = scene.createObject("Airfield Buildings");
    if (!drawn(scene)) return;
    auto material = eng::Material::make();
    strip.addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(runwayMesh(runway)), material);
    buildings.addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(buildingsMesh()), material);
}

void LandscapeParts::addWater(eng::Mesh& into, Vec3 centre, eng::Vec2 size, float heading, Color color) {
    // The slab is 0.1 thick, so the water surface lies 0.05 above centre.y; size.y runs along z
    // before the heading turn.
    into.append(MeshFactory::box({size.x, 0.1f, size.y}), pose(centre, {0.0f, heading, 0.0f}), color);
}

void LandscapeParts::buildMesh(eng::Scene& scene, const std::string& name, eng::Mesh mesh) {
    eng::SceneObject& o = scene.createObject(name);
    if (drawn(scene)) o.addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(std::move(mesh)), eng::Material::make());
}

void LandscapeParts::scatter(eng::Scene& scene, const std::string& name, const std::vector<eng::Mesh>& kinds, int count, int attempts,
                             const std::function<Placement(std::uint32_t)>& place) {
    eng::SceneObject& root = scene.createObject(name);
    if (!drawn(scene) || kinds.empty()) return;  // scenery without colliders: nothing to build headless
    std::map<int, eng::Mesh> groups;
    int placed = 0;
    // The attempt number is handed to place as its seed. The attempt limit ends the loop when
    // place rejects too often, so fewer than count items may be placed.
    for (std::uint32_t i = 0; placed < count && i < static_cast<std::uint32_t>(attempts); ++i) {
        const Placement p = place(i);
        if (!p.accepted) continue;
        // Items are merged by 600-unit ground cell. The shift by 20000 keeps the cell numbers from
        // going negative for positions down to -20000, and the factor 1000 keeps x and z apart:
        // (100, -500) falls in cells 33 and 32, key 33032.
        const int key = static_cast<int>(std::floor((p.at.x + 20000.0f) / 600.0f)) * 1000 +
                        static_cast<int>(std::floor((p.at.z + 20000.0f) / 600.0f));
        groups[key].append(kinds[static_cast<std::size_t>(p.kind) % kinds.size()], pose(p.at, {0, p.heading, 0}, Vec3(p.scale)));
        ++placed;
    }
    auto material = eng::Material::make();
    for (auto& [key, mesh] : groups)
        root.createChild(name + " Group").addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(std::move(mesh)), material);
}

}  // namespace content::game
