#include "content/game/CanyonTerrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/common.hpp>

#include "content/game/ContentMath.h"
#include "content/game/LandscapeParts.h"
#include "engine/math/Noise.h"
#include "engine/math/NoiseGrid.h"
#include "engine/math/Scalar.h"

namespace content::game {

namespace {

using eng::Color;
using eng::MeshFactory;
using eng::Vec3;

eng::Mesh cactusMesh(int kind) {
    eng::Mesh m;
    const Color green{0.30f, 0.52f, 0.26f, 1.0f};
    const float h = kind == 0 ? 7.0f : 5.0f;
    m.append(MeshFactory::capsule(0.6f, h, 7, 4), pose({0, h * 0.5f, 0}), green);
    m.append(MeshFactory::capsule(0.42f, 3.0f, 6, 3), pose({1.2f, h * 0.55f, 0}), green);
    m.append(MeshFactory::cylinder(0.4f, 1.2f, 6), pose({0.7f, h * 0.4f, 0}, {0, 0, 90}), green);
    if (kind == 0) {
        m.append(MeshFactory::capsule(0.38f, 2.4f, 6, 3), pose({-1.1f, h * 0.7f, 0}), green);
        m.append(MeshFactory::cylinder(0.36f, 1.0f, 6), pose({-0.6f, h * 0.6f, 0}, {0, 0, 90}), green);
    }
    return m;
}

eng::Mesh boulderMesh() {
    eng::Mesh m;
    m.append(MeshFactory::sphere(3.4f, 6, 4), pose({0, 0.8f, 0}, {0, 0, 0}, {1.3f, 0.8f, 1.0f}), Color{0.70f, 0.38f, 0.24f, 1.0f});
    m.append(MeshFactory::sphere(2.0f, 5, 4), pose({3.0f, 0.4f, 1.0f}), Color{0.78f, 0.46f, 0.30f, 1.0f});
    return m;
}

// The ground's noise layers: each reads fractalNoise at (x / scale + dx, z / scale + dz).
struct NoiseLayer {
    float scale, dx, dz;
    int octaves;
    float xOf(float x) const { return x / scale + dx; }
    float zOf(float z) const { return z / scale + dz; }
};
constexpr NoiseLayer kWobble{150.0f, 5.0f, 2.0f, 3};
constexpr NoiseLayer kRimNoise{500.0f, 1.0f, 4.0f, 2};
NoiseLayer dunesLayer(const TerrainData& t) { return {t.hillScale, 3.1f, 7.3f, 3}; }

// The layers at one point, each summed there.
struct PointNoise {
    const TerrainData& terrain;
    float x, z;
    float read(const NoiseLayer& l) const { return eng::fractalNoise(l.xOf(x), l.zOf(z), l.octaves); }
    float dunes() const { return read(dunesLayer(terrain)); }
    float wobble() const { return read(kWobble); }
    float rim() const { return read(kRimNoise); }
};

// The layers at sample (i, j) of the terrain's grid, from grids over its samples.
struct GridNoise {
    const eng::NoiseGrid &dunesGrid, &wobbleGrid, &rimGrid;
    std::size_t i, j;
    float dunes() const { return dunesGrid.at(i, j); }
    float wobble() const { return wobbleGrid.at(i, j); }
    float rim() const { return rimGrid.at(i, j); }
};

}  // namespace

// The wobble (in [-0.5, 0.5]) moves a mesa's edge by at most 0.175 of its
// radius, so from 1.2 radii on neither tier reaches a point (with cliffs
// facing out) and the mesa adds nothing.
CanyonTerrain::CanyonTerrain(const TerrainData& terrain, const RunwayData& runway)
    : terrain_(terrain), shape_(*terrain.canyon), runway_(runway) {
    constexpr float kUnbounded = std::numeric_limits<float>::infinity();
    for (const TerrainBlob& m : shape_.mesas) {
        const bool bounded = shape_.cliff >= 0.0f && m.radius > 0.0f;
        const float reach = bounded ? 1.2f * m.radius : kUnbounded;
        reach_.push_back({m.centre.x, m.centre.y, bounded ? reach * reach : kUnbounded});
        reachMin_ = glm::min(reachMin_, eng::Vec2(m.centre.x - reach, m.centre.y - reach));
        reachMax_ = glm::max(reachMax_, eng::Vec2(m.centre.x + reach, m.centre.y + reach));
        everyMesa_.push_back(everyMesa_.size());
    }
}

template <class Noise>
float CanyonTerrain::height(float x, float z, const Noise& noise, std::span<const std::size_t> tried) const {
    const float dunes = noise.dunes() * shape_.duneHeight;
    // Most samples skip most mesas, and the wobble's noise too when no mesa
    // is near and the rim does not need it.
    const float out = outside(x, z, shape_.rimMin.x, shape_.rimMax.x, shape_.rimMin.y, shape_.rimMax.y);
    float wobble = 0.0f;
    bool wobbled = false;
    const auto wobbleHere = [&] {
        if (!wobbled) wobble = noise.wobble() - 0.5f;
        wobbled = true;
        return wobble;
    };
    float mesas = 0.0f;
    const bool nearMesas = x > reachMin_.x && x < reachMax_.x && z > reachMin_.y && z < reachMax_.y;
    for (std::size_t k = 0; nearMesas && k < tried.size(); ++k) {
        const std::size_t i = tried[k];
        const float dx = x - reach_[i].x, dz = z - reach_[i].z;
        if (dx * dx + dz * dz >= reach_[i].squared) continue;
        const TerrainBlob& m = shape_.mesas[i];
        const float d = std::hypot(dx, dz) + wobbleHere() * m.radius * 0.35f;
        // Two tiers: a broad lower cliff and a narrower cap.
        const float lower = 1.0f - eng::smoothStep(m.radius - shape_.cliff, m.radius, d);
        const float upper = 1.0f - eng::smoothStep(m.radius * 0.68f - shape_.cliff, m.radius * 0.68f, d);
        mesas = std::max(mesas, m.height * (0.55f * lower + 0.45f * upper));
    }
    // The cliffs' foot wanders outside the rectangle only, never into the
    // course, by 80 units at most: from 501 out both tiers stand whatever the wobble.
    float rim = 0.0f;
    if (out > 0.0f) {
        const auto tiersAt = [&](float beyond) {
            return 0.5f * eng::smoothStep(0.0f, 90.0f, beyond) + 0.5f * eng::smoothStep(320.0f, 420.0f, beyond);
        };
        const float tiers = out >= 501.0f ? 1.0f : tiersAt(out + wobbleHere() * 160.0f * eng::smoothStep(0.0f, 200.0f, out));
        // No tier, no rim: its noise would only be multiplied by zero.
        if (tiers > 0.0f) rim = shape_.rimHeight * tiers * (0.8f + 0.4f * noise.rim());
    }
    return LandscapeParts::landMask(x, z) * (dunes + std::max(mesas, rim));
}

float CanyonTerrain::groundHeight(float x, float z) const { return height(x, z, PointNoise{terrain_, x, z}, everyMesa_); }

eng::HeightField CanyonTerrain::heightField() const {
    const TerrainData& t = terrain_;
    // The samples' world x and z, as LandscapeParts::sample places them.
    std::vector<float> xs, zs;
    for (int x = 0; x < t.width; ++x) xs.push_back(t.origin.x + static_cast<float>(x) * t.cellSize);
    for (int z = 0; z < t.depth; ++z) zs.push_back(t.origin.z + static_cast<float>(z) * t.cellSize);
    const auto grid = [&](const NoiseLayer& l) {
        std::vector<float> lx, lz;
        for (float x : xs) lx.push_back(l.xOf(x));
        for (float z : zs) lz.push_back(l.zOf(z));
        return eng::NoiseGrid(lx, lz, l.octaves);
    };
    const eng::NoiseGrid dunes = grid(dunesLayer(t)), wobble = grid(kWobble), rim = grid(kRimNoise);
    eng::HeightField field(t.width, t.depth, t.cellSize);
    std::vector<std::size_t> rowMesas;
    for (std::size_t j = 0; j < zs.size(); ++j) {
        // A mesa whose reach the row lies beyond fails height()'s reach test
        // at every x of it (dx * dx + dz * dz is at least dz * dz): the row
        // leaves it out.
        rowMesas.clear();
        for (std::size_t m = 0; m < reach_.size(); ++m) {
            const float dz = zs[j] - reach_[m].z;
            if (dz * dz < reach_[m].squared) rowMesas.push_back(m);
        }
        for (std::size_t i = 0; i < xs.size(); ++i)
            field.at(static_cast<int>(i), static_cast<int>(j)) = height(xs[i], zs[j], GridNoise{dunes, wobble, rim, i, j}, rowMesas);
    }
    return field;
}

void CanyonTerrain::build(eng::Scene& scene) const {
    eng::TerrainPalette desert;
    desert.sandHeight = 2.5f;
    desert.snowHeight = 100000.0f;
    desert.rockSlope = 0.8f;
    desert.sand = {0.93f, 0.76f, 0.52f, 1.0f};
    desert.grassLow = {0.88f, 0.62f, 0.38f, 1.0f};
    desert.grassHigh = {0.80f, 0.44f, 0.26f, 1.0f};
    desert.rock = {0.66f, 0.32f, 0.20f, 1.0f};
    const eng::TerrainPalette palette = LandscapeParts::palette(terrain_, desert);
    LandscapeParts::buildGround(scene, terrain_, palette, heightField());
    LandscapeParts::buildAirfield(scene, runway_);

    const TerrainData& t = terrain_;
    const float sx = static_cast<float>(t.width - 1) * t.cellSize, sz = static_cast<float>(t.depth - 1) * t.cellSize;
    const auto onSand = [&](std::uint32_t i, std::uint32_t salt, float minScale, float spread, int kinds) {
        LandscapeParts::Placement p;
        const float x = t.origin.x + sx * hashUnit(i * 3u + salt), z = t.origin.z + sz * hashUnit(i * 3u + salt + 1u);
        if (LandscapeParts::flatDistance(x, z) < 100.0f) return p;
        const float h = groundHeight(x, z);
        if (h > shape_.duneHeight + 2.0f) return p;  // the floor only, not the mesas' sides
        p = {true, {x, h - 0.2f, z}, 360.0f * hashUnit(i * 5u + salt), minScale + spread * hashUnit(i * 7u + salt),
             static_cast<int>(i % static_cast<std::uint32_t>(kinds))};
        return p;
    };
    LandscapeParts::scatter(scene, "Cacti", {cactusMesh(0), cactusMesh(1)}, t.trees, t.trees * 6,
                            [&](std::uint32_t i) { return onSand(i, 1u, 0.8f, 0.6f, 2); });
    LandscapeParts::scatter(scene, "Boulders", {boulderMesh()}, t.trees / 3, t.trees * 3,
                            [&](std::uint32_t i) { return onSand(i, 17u, 0.6f, 1.6f, 1); });
}

}  // namespace content::game
