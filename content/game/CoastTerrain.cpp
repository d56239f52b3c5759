/*
 * Shapes an island landscape from height formulas and fills it with scenery. groundHeight is the
 * hub: it turns the 0 to 1 share from landShare into a profile of sea bed, shelf and land, then
 * adds hills and peaks inland. build samples it over the terrain grid for the ground and asks it
 * again for each palm or rock spot, so scattered objects follow the same formula as the land under
 * them. Both height methods only read the level data copied at construction, so they need no
 * earlier call to build.
 */
#include "content/game/CoastTerrain.h"

#include <algorithm>
#include <cmath>

#include "content/game/ContentMath.h"
#include "content/game/LandscapeParts.h"
#include "engine/math/Noise.h"
#include "engine/math/Scalar.h"

namespace content::game {

namespace {

using eng::Color;
using eng::MeshFactory;
using eng::Vec3;

eng::Mesh palmMesh(int kind) {
    eng::Mesh m;
    const Color bark{0.58f, 0.42f, 0.26f, 1.0f};
    const Color leaf = kind == 0 ? Color{0.20f, 0.62f, 0.24f, 1.0f} : Color{0.30f, 0.70f, 0.22f, 1.0f};
    // A trunk leaning more toward its top, in three pieces.
    Vec3 at{0.0f, 0.0f, 0.0f};
    float lean = 0.0f;
    for (int i = 0; i < 3; ++i) {
        lean += 7.0f;
        const float h = 3.2f;
        m.append(MeshFactory::cylinder(0.42f - 0.08f * static_cast<float>(i), h, 6), pose(at + Vec3(0, h * 0.5f, 0), {lean, 0, 0}), bark);
        // Steps to the tilted piece's top, where the next one starts. With leans of 7, 14 and 21
        // degrees the crown ends about 9.3 up and 2.3 along z.
        at += Vec3(0.0f, h * std::cos(lean * eng::kDeg2Rad), h * std::sin(lean * eng::kDeg2Rad));
    }
    // Fronds drooping out from the crown.
    for (int i = 0; i < 7; ++i) {
        const float around = 360.0f / 7.0f * static_cast<float>(i) + (kind == 0 ? 0.0f : 20.0f);
        // The box is shifted along its own length before it is turned, so it radiates from the
        // crown instead of pivoting about its middle.
        m.append(MeshFactory::box({1.1f, 0.12f, 4.6f}), pose(at + Vec3(0, 0.1f, 0), {24.0f, around, 0}) * pose({0, 0, 2.2f}), leaf);
    }
    m.append(MeshFactory::sphere(0.7f, 6, 4), pose(at + Vec3(0, -0.3f, 0)), Color{0.45f, 0.33f, 0.16f, 1.0f});
    return m;
}

eng::Mesh rockMesh() {
    eng::Mesh m;
    m.append(MeshFactory::sphere(3.0f, 6, 4), pose({0, 0.6f, 0}, {0, 0, 0}, {1.4f, 0.7f, 1.0f}), Color{0.56f, 0.54f, 0.50f, 1.0f});
    m.append(MeshFactory::sphere(1.8f, 5, 4), pose({2.6f, 0.3f, 0.8f}), Color{0.62f, 0.60f, 0.55f, 1.0f});
    return m;
}

}  // namespace

float CoastTerrain::landShare(float x, float z) const {
    // The shoreline wanders so that no island is a perfect circle, by at most
    // 0.7 of the shore's width round the main island and 0.42 round the
    // others: with room for rounding, a point further out than that from
    // every shore is open sea whatever the wobble, and its noise is not sampled.
    float wobble = 0.0f;
    // The noise is sampled on first use and then reused, so one point costs at most one sample
    // however many shores are near.
    bool wobbled = false;
    const auto wobbleHere = [&] {
        if (!wobbled) wobble = (eng::fractalNoise(x / 340.0f + 1.7f, z / 340.0f + 5.1f, 3) - 0.5f) * shape_.shore * 1.4f;
        wobbled = true;
        return wobble;
    };
    // The distance cut-offs below assume the share falls outward; a negative shore breaks that, so
    // nothing is skipped then.
    const bool shoresFace = shape_.shore >= 0.0f;
    const float fromAirfield = LandscapeParts::flatDistance(x, z);
    float share = 0.0f;
    // For an island of 400 and a shore of 100 the cut-off is 576.7: even a wobble of -70 leaves
    // 506.7, past the 500 where the share reaches 0.
    if (!(shoresFace && shape_.mainIsland >= 0.0f && fromAirfield >= (shape_.mainIsland + 1.7f * shape_.shore) * 1.01f + 1.0f))
        share = 1.0f - eng::smoothStep(shape_.mainIsland, shape_.mainIsland + shape_.shore, fromAirfield + wobbleHere());
    for (const TerrainBlob& i : shape_.islands) {
        const float dx = x - i.centre.x, dz = z - i.centre.y, reach = (i.radius + 1.5f * shape_.shore) * 1.01f + 1.0f;
        if (shoresFace && i.radius > 0.0f && dx * dx + dz * dz >= reach * reach) continue;
        const float d = std::hypot(dx, dz) + wobbleHere() * 0.6f;
        // The maximum merges overlapping islands without the share passing 1.
        share = std::max(share, 1.0f - eng::smoothStep(i.radius, i.radius + shape_.shore, d));
    }
    return share;
}

float CoastTerrain::groundHeight(float x, float z) const {
    const float s = landShare(x, z);
    // Sea bed, a gentle sandy shelf through the waterline, then the land at 0.
    float h;
    // The pieces meet at their ends, so the ground has no step: -3.5 at a share of 0.5, -0.4 at
    // 0.85 and 0 at 1.
    if (s < 0.5f)
        h = shape_.seaDepth + (-3.5f - shape_.seaDepth) * (s / 0.5f);
    else if (s < 0.85f)
        h = -3.5f + 3.1f * ((s - 0.5f) / 0.35f);
    else
        h = -0.4f + 0.4f * ((s - 0.85f) / 0.15f);
    // Relief fades in only from a share of 0.88, which keeps the shelf and waterline smooth.
    const float inland = eng::smoothStep(0.88f, 1.0f, s) * LandscapeParts::landMask(x, z);
    if (inland <= 0.0f) return h;  // most of the map is sea: spare it the hills' noise
    // Noise below 0.42 is cut to zero, leaving flat ground between the hills.
    const float hills =
        std::max(0.0f, eng::fractalNoise(x / terrain_.hillScale + 3.1f, z / terrain_.hillScale + 7.3f, 4) - 0.42f) * terrain_.hillHeight;
    float peaks = 0.0f;
    for (const TerrainBlob& i : shape_.islands) {
        // Past its radius an island's peak has fallen to nothing.
        const float dx = x - i.centre.x, dz = z - i.centre.y, reach = i.radius * 1.01f + 1.0f;
        if (i.radius > 0.0f && dx * dx + dz * dz >= reach * reach) continue;
        const float inner = 1.0f - eng::smoothStep(0.0f, i.radius, std::hypot(dx, dz));
        // Squaring narrows the summit: halfway out inner is 0.5, so a quarter of the height
        // remains. Overlapping peaks take the higher one rather than adding up.
        peaks = std::max(peaks, i.height * inner * inner);
    }
    const float rugged = 0.75f + 0.5f * eng::fractalNoise(x / 180.0f + 8.0f, z / 180.0f + 1.0f, 3);
    return h + inland * (hills + peaks * rugged);
}

void CoastTerrain::build(eng::Scene& scene) const {
    eng::TerrainPalette sandy;
    sandy.sandHeight = 0.6f;
    // Far above the terrain's heights, so no snow is coloured in.
    sandy.snowHeight = 100000.0f;
    sandy.grassLow = {0.45f, 0.74f, 0.30f, 1.0f};
    sandy.grassHigh = {0.24f, 0.55f, 0.24f, 1.0f};
    const eng::TerrainPalette palette = LandscapeParts::palette(terrain_, sandy);
    LandscapeParts::buildGround(scene, terrain_, palette,
                                LandscapeParts::sample(terrain_, [this](float x, float z) { return groundHeight(x, z); }));

    // The sea: one sheet well past the terrain's edges, so the horizon is water.
    const TerrainData& t = terrain_;
    const float sx = static_cast<float>(t.width - 1) * t.cellSize, sz = static_cast<float>(t.depth - 1) * t.cellSize;
    eng::Mesh sea;
    LandscapeParts::addWater(sea, {t.origin.x + sx * 0.5f, water_.level, t.origin.z + sz * 0.5f}, {sx * 3.0f, sz * 3.0f}, 0.0f,
                             water_.color);
    LandscapeParts::buildMesh(scene, "Sea", std::move(sea));
    LandscapeParts::buildAirfield(scene, runway_);

    const float x0 = t.origin.x, z0 = t.origin.z;
    LandscapeParts::scatter(scene, "Palms", {palmMesh(0), palmMesh(1)}, t.trees, t.trees * 12, [&](std::uint32_t i) {
        LandscapeParts::Placement p;
        // Spots depend only on the index, so the same level data gives the same layout on each
        // build.
        const float x = x0 + sx * hashUnit(i * 3u + 1u), z = z0 + sz * hashUnit(i * 3u + 2u);
        if (LandscapeParts::flatDistance(x, z) < 120.0f) return p;
        const float h = groundHeight(x, z);
        if (h < 0.3f || h > 45.0f) return p;
        if (eng::perlinNoise(x / 260.0f + 4.0f, z / 260.0f + 9.0f) < 0.4f) return p;  // groves
        // Sunk by 0.2 so the trunk's foot does not show a gap on sloping ground.
        p = {true, {x, h - 0.2f, z}, 360.0f * hashUnit(i * 5u + 4u), 0.8f + 0.6f * hashUnit(i * 7u + 3u), static_cast<int>(i % 2)};
        return p;
    });
    LandscapeParts::scatter(scene, "Shore Rocks", {rockMesh()}, t.trees / 4, t.trees * 8, [&](std::uint32_t i) {
        LandscapeParts::Placement p;
        const float x = x0 + sx * hashUnit(i * 11u + 5u), z = z0 + sz * hashUnit(i * 11u + 6u);
        const float h = groundHeight(x, z);
        // Keeps rocks on the shelf: -2.5 is reached at a share of about 0.61, and -0.2 at 0.925
        // before any relief is added.
        if (h < -2.5f || h > -0.2f || LandscapeParts::flatDistance(x, z) < 200.0f) return p;
        p = {true, {x, h, z}, 360.0f * hashUnit(i * 13u + 4u), 0.7f + 1.2f * hashUnit(i * 17u + 3u), 0};
        return p;
    });
}

}  // namespace content::game
