/*
 * Shapes the airfield level's ground and puts the lake and the trees on it. One formula,
 * groundHeight, ties the steps together: buildTerrain samples it over a grid for the drawn chunks
 * and the collider, and buildTrees asks it where each trunk stands. The trees therefore follow the
 * formula and not the finished mesh, so a change to the formula moves ground, collider and trees
 * alike. Scenes that are not drawn still get the collider and the named objects, but no meshes.
 */
#include "content/game/AirfieldTerrain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "content/game/ContentMath.h"
#include "content/game/LandscapeParts.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Noise.h"
#include "engine/math/Scalar.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/render/HeightField.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace content::game {

namespace {

using eng::Color;

using eng::MeshFactory;
using eng::Vec3;

float airfieldDistance(float x, float z) { return LandscapeParts::flatDistance(x, z); }

// The lake's weight at a point: 1 up to 0.55 of the radius, then a smooth fall to 0 at the radius.
// The 0.8 stretches the lake along x, so a radius of 100 reaches 125 units east and west but 100
// north and south.
float lakeShare(const TerrainData& t, float x, float z) {
    const float d = std::hypot((x - t.lakeCentre.x) * 0.8f, z - t.lakeCentre.z);
    return 1.0f - eng::smoothStep(t.lakeRadius * 0.55f, t.lakeRadius, d);
}

// The colours go into the mesh itself, which lets buildTrees merge both kinds and draw them with
// one plain material.
eng::Mesh treeMesh(int kind) {
    eng::Mesh m;
    m.append(MeshFactory::cylinder(0.45f, 3.0f, 6), pose({0, 1.5f, 0}), Color{0.45f, 0.30f, 0.18f, 1.0f});
    if (kind == 0) {
        m.append(MeshFactory::cone(3.0f, 6.0f, 7), pose({0, 5.0f, 0}), Color{0.16f, 0.50f, 0.22f, 1.0f});
        m.append(MeshFactory::cone(2.2f, 4.4f, 7), pose({0, 7.6f, 0}), Color{0.20f, 0.58f, 0.26f, 1.0f});
    } else {
        m.append(MeshFactory::sphere(2.8f, 8, 6), pose({0, 5.0f, 0}, {0, 0, 0}, {1.0f, 0.9f, 1.0f}), Color{0.30f, 0.62f, 0.22f, 1.0f});
        m.append(MeshFactory::sphere(1.9f, 8, 5), pose({1.2f, 6.6f, 0.4f}), Color{0.36f, 0.68f, 0.25f, 1.0f});
    }
    return m;
}

}  // namespace

void Airfield::buildTerrain(eng::Scene& scene) const {
    const TerrainData& t = terrain_;
    eng::HeightField field(t.width, t.depth, t.cellSize);
    for (int z = 0; z < t.depth; ++z)
        for (int x = 0; x < t.width; ++x)
            field.at(x, z) = groundHeight(t.origin.x + static_cast<float>(x) * t.cellSize, t.origin.z + static_cast<float>(z) * t.cellSize);
    eng::TerrainPalette greens;
    greens.sandHeight = -0.6f;
    greens.snowHeight = 230.0f;
    greens.grassLow = {0.47f, 0.76f, 0.29f, 1.0f};
    greens.grassHigh = {0.26f, 0.56f, 0.24f, 1.0f};
    greens.variation = 0.08f;
    const eng::TerrainPalette palette = LandscapeParts::palette(t, greens);
    eng::SceneObject& terrain = scene.createObject("Terrain");
    terrain.placement().setPosition(t.origin);
    if (LandscapeParts::drawn(scene)) {
        auto material = eng::Material::make();
        for (eng::Mesh& chunk : MeshFactory::terrainChunks(field, 16, palette))
            terrain.createChild("Terrain Chunk").addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(std::move(chunk)), material);
    }
    terrain.addComponent<eng::HeightFieldCollider>().setHeights(field.width, field.depth, field.cellSize, field.heights);

    auto water = std::make_shared<eng::Mesh>(MeshFactory::cylinder(t.lakeRadius * 1.12f, 0.1f, 48));
    auto waterMaterial = eng::Material::make(water_.color);
    eng::SceneObject& lake = scene.createObject("Lake");
    lake.placement().setPosition({t.lakeCentre.x, water_.level, t.lakeCentre.z});
    // 1.25 is 1 / 0.8, the same stretch along x as in lakeShare; change the two together.
    lake.placement().setLocalScale({1.25f, 1.0f, 1.0f});
    if (LandscapeParts::drawn(scene)) lake.addComponent<eng::MeshRenderer>(water, waterMaterial);
}

namespace {

}  // namespace

void Airfield::buildTrees(eng::Scene& scene) const {
    eng::SceneObject& trees = scene.createObject("Trees");
    if (!LandscapeParts::drawn(scene)) return;  // the trees have no colliders: nothing to build
    const eng::Mesh kinds[2] = {treeMesh(0), treeMesh(1)};
    std::map<int, eng::Mesh> groups;  // merged by 600-unit squares, so each square is culled as one
    int planted = 0;
    // Each place is hashed from the candidate's number, so a rejected candidate does not shift the
    // later ones. The cap of 12000 ends the search when too few places qualify, and then fewer
    // trees stand than the level asks for.
    for (std::uint32_t i = 0; planted < terrain_.trees && i < 12000; ++i) {
        const float x = -900.0f + 3400.0f * hashUnit(i * 3u + 1u);
        const float z = -2100.0f + 4700.0f * hashUnit(i * 3u + 2u);
        if (airfieldDistance(x, z) < 140.0f || lakeShare(terrain_, x, z) > 0.0f) continue;
        const float h = groundHeight(x, z);
        if (h > 150.0f) continue;
        // Copses: keep trees where a slow noise is high.
        if (eng::perlinNoise(x / 300.0f + 4.0f, z / 300.0f + 9.0f) < 0.42f) continue;
        const float s = 0.8f + 0.7f * hashUnit(i * 7u + 3u);
        // Column times 100 plus row: x 100, z -500 gives column 3, row 4, key 304. Rows must stay
        // below 100 or two squares would share a key.
        const int key = static_cast<int>(std::floor((x + 2000.0f) / 600.0f)) * 100 + static_cast<int>(std::floor((z + 3000.0f) / 600.0f));
        groups[key].append(kinds[i % 2], pose({x, h - 0.3f, z}, {0, 360.0f * hashUnit(i * 5u + 4u), 0}, Vec3(s)));
        ++planted;
    }
    auto material = eng::Material::make();
    for (auto& [key, mesh] : groups)
        trees.createChild("Tree Group").addComponent<eng::MeshRenderer>(std::make_shared<eng::Mesh>(std::move(mesh)), material);
}

float Airfield::groundHeight(float x, float z) const {
    const TerrainData& t = terrain_;
    const float mask = eng::smoothStep(60.0f, 340.0f, airfieldDistance(x, z));
    // Noise that would only be multiplied by zero is not sampled: none on the
    // flat ground, no ridges inside the mountains' rectangle.
    float h = 0.0f;
    if (mask != 0.0f) {
        const float hills =
            std::max(0.0f, (eng::fractalNoise(x / t.hillScale + 3.1f, z / t.hillScale + 7.3f, 4) - 0.45f) * t.hillHeight);
        const float beyond = outside(x, z, t.mountainMin.x, t.mountainMax.x, t.mountainMin.y, t.mountainMax.y);
        const float rise = eng::smoothStep(0.0f, 700.0f, beyond);
        float mountains = 0.0f;
        if (rise != 0.0f) {
            // Highest where the noise crosses 0.5, which draws crest lines: noise 0.5 gives 70 +
            // 260 = 330, noise 0.25 gives ridge 0.5 and 135.
            const float ridge = 1.0f - std::fabs(2.0f * eng::fractalNoise(x / 260.0f + 11.0f, z / 260.0f + 2.0f, 3) - 1.0f);
            mountains = rise * (70.0f + 260.0f * ridge * ridge);
        }
        h = mask * (hills + mountains);
    }
    const float lake = lakeShare(t, x, z);
    // The lake is blended in after the mask, so full share gives exactly lakeBed, whatever hills
    // or flat ground lie there.
    return h * (1.0f - lake) + t.lakeBed * lake;
}

void Airfield::build(eng::Scene& scene) const {
    buildTerrain(scene);
    LandscapeParts::buildAirfield(scene, runway_);
    buildTrees(scene);
}

}  // namespace content::game
