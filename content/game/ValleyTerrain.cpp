/*
 * Shapes a valley around a centre line of straight legs and fills it with a river, an airfield and
 * pines. Everything rests on signedDistance, which tells how far a point is from the line and on
 * which side. From it groundHeight derives floor, walls and river bed, and build samples that
 * height for the ground mesh and asks it again for each pine, so the trees stand on the ground
 * that is drawn. The river's offset uses the same sign in the bed, the water sheets and the tree
 * test; all three must agree.
 */
#include "content/game/ValleyTerrain.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "content/game/ContentMath.h"
#include "content/game/LandscapeParts.h"
#include "engine/math/Noise.h"
#include "engine/math/Scalar.h"

namespace content::game {

namespace {

using eng::Color;
using eng::MeshFactory;
using eng::Vec2;
using eng::Vec3;

// The kind changes only the green: 0 gives the darker one, any other value the lighter. Colours
// are set per part, so trunk and crown form one mesh, with the top cone slightly brighter.
eng::Mesh pineMesh(int kind) {
    eng::Mesh m;
    m.append(MeshFactory::cylinder(0.4f, 3.0f, 6), pose({0, 1.5f, 0}), Color{0.40f, 0.28f, 0.18f, 1.0f});
    const Color dark = kind == 0 ? Color{0.10f, 0.38f, 0.22f, 1.0f} : Color{0.14f, 0.44f, 0.26f, 1.0f};
    m.append(MeshFactory::cone(3.2f, 5.0f, 7), pose({0, 4.6f, 0}), dark);
    m.append(MeshFactory::cone(2.6f, 4.4f, 7), pose({0, 7.0f, 0}), dark);
    m.append(MeshFactory::cone(1.8f, 3.6f, 7), pose({0, 9.2f, 0}), Color{dark.r + 0.04f, dark.g + 0.06f, dark.b + 0.03f, 1.0f});
    return m;
}

}  // namespace

// Keeps the nearest leg's distance and side. For a leg from (0, 0) to (0, 100) and the point (30,
// 50), t is 0.5 and the result +30; at x = -30 it is -30. Positive means right of the direction of
// travel, so reversing the path swaps the sides. With fewer than two points the result is the
// largest float.
float ValleyTerrain::signedDistance(float x, float z) const {
    const Vec2 p{x, z};
    float best = std::numeric_limits<float>::max(), sign = 1.0f;
    for (std::size_t i = 0; i + 1 < shape_.path.size(); ++i) {
        const Vec2 a = shape_.path[i], b = shape_.path[i + 1];
        const Vec2 ab = b - a;
        // Clamping keeps the nearest point on the leg itself, not on its extension; the lower
        // limit avoids dividing by zero when both ends coincide.
        const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
        const float d = glm::length(p - (a + ab * t));
        if (d < best) {
            best = d;
            // East of a line heading north (+z) is +x: the cross product's sign.
            sign = (ab.y * (p.x - a.x) - ab.x * (p.y - a.y)) >= 0.0f ? 1.0f : -1.0f;
        }
    }
    return best * sign;
}

float ValleyTerrain::groundHeight(float x, float z) const {
    const float sd = signedDistance(x, z);
    const float d = std::fabs(sd);
    // 0 across the valley floor, 1 once the full wall width is passed.
    const float rise = eng::smoothStep(shape_.floorHalfWidth, shape_.floorHalfWidth + shape_.wallWidth, d);
    // On the valley's floor the walls have not risen: their ridge noise would only be multiplied by zero.
    float walls = 0.0f;
    if (rise != 0.0f) {
        const float ridge = 1.0f - std::fabs(2.0f * eng::fractalNoise(x / 420.0f + 11.0f, z / 420.0f + 2.0f, 4) - 1.0f);
        // The ridge value peaks at 1 where the noise is 0.5, so a fully risen wall varies from
        // 0.45 to 1.35 times wallHeight.
        walls = shape_.wallHeight * std::pow(rise, 1.3f) * (0.45f + 0.9f * ridge * ridge);
    }
    // Noise below 0.45 leaves the floor flat; 0.65 gives a hill of 0.2 times hillHeight.
    const float floor =
        std::max(0.0f, eng::fractalNoise(x / terrain_.hillScale + 3.1f, z / terrain_.hillScale + 7.3f, 3) - 0.45f) * terrain_.hillHeight;
    float h = LandscapeParts::landMask(x, z) * (floor + walls);
    // The river's bed, kept off the airfield's flat ground.
    const float fromRiver = std::fabs(sd - shape_.riverOffset);
    const float river = (1.0f - eng::smoothStep(shape_.riverWidth * 0.5f, shape_.riverWidth * 0.5f + 40.0f, fromRiver)) *
                        eng::smoothStep(40.0f, 140.0f, LandscapeParts::flatDistance(x, z));
    // A blend, not a subtraction: at river = 1 the bed lies at -riverDepth whatever the land's
    // height was, and at 0.5 it is half of each.
    return h * (1.0f - river) - shape_.riverDepth * river;
}

void ValleyTerrain::build(eng::Scene& scene) const {
    eng::TerrainPalette alpine;
    alpine.sandHeight = -1.5f;
    alpine.snowHeight = shape_.wallHeight * 0.7f;
    alpine.grassLow = {0.42f, 0.70f, 0.28f, 1.0f};
    alpine.grassHigh = {0.22f, 0.48f, 0.22f, 1.0f};
    const eng::TerrainPalette palette = LandscapeParts::palette(terrain_, alpine);
    LandscapeParts::buildGround(scene, terrain_, palette,
                                LandscapeParts::sample(terrain_, [this](float x, float z) { return groundHeight(x, z); }));

    // The river's surface: a sheet along every leg of the centre line, moved across by the offset.
    eng::Mesh river;
    for (std::size_t i = 0; i + 1 < shape_.path.size(); ++i) {
        const Vec2 a = shape_.path[i], b = shape_.path[i + 1];
        const Vec2 dir = glm::normalize(b - a);
        // A quarter turn towards the side signedDistance calls positive: heading north, (0, 1),
        // gives (1, 0).
        const Vec2 east{dir.y, -dir.x};
        const Vec2 mid = (a + b) * 0.5f + east * shape_.riverOffset;
        const float heading = std::atan2(dir.x, dir.y) / eng::kDeg2Rad;
        // The added length carries each sheet half a river width past both ends of its leg, so
        // neighbouring sheets overlap at a bend.
        LandscapeParts::addWater(river, {mid.x, water_.level, mid.y}, {shape_.riverWidth + 16.0f, glm::length(b - a) + shape_.riverWidth},
                                 heading, water_.color);
    }
    LandscapeParts::buildMesh(scene, "River", std::move(river));
    LandscapeParts::buildAirfield(scene, runway_);

    const TerrainData& t = terrain_;
    // The samples are posts, with one cell fewer than posts: 101 samples 10 units apart span 1000.
    const float sx = static_cast<float>(t.width - 1) * t.cellSize, sz = static_cast<float>(t.depth - 1) * t.cellSize;
    LandscapeParts::scatter(scene, "Pines", {pineMesh(0), pineMesh(1)}, t.trees, t.trees * 10, [&](std::uint32_t i) {
        LandscapeParts::Placement p;
        // Position depends only on the candidate's index, so the same data gives the same forest
        // on each build.
        const float x = t.origin.x + sx * hashUnit(i * 3u + 1u), z = t.origin.z + sz * hashUnit(i * 3u + 2u);
        if (LandscapeParts::flatDistance(x, z) < 130.0f) return p;
        const float sd = signedDistance(x, z);
        // Measured from the river's middle: for a width of 30, pines keep 40 units away.
        if (std::fabs(sd - shape_.riverOffset) < shape_.riverWidth + 10.0f) return p;
        const float h = groundHeight(x, z);
        if (h < 0.5f || h > shape_.wallHeight * 0.5f) return p;
        // Steep ground stays bare: compare with the heights a few units away.
        if (std::fabs(groundHeight(x + 8.0f, z) - h) > 7.0f || std::fabs(groundHeight(x, z + 8.0f) - h) > 7.0f) return p;
        // Broad noise cuts clearings into the forest.
        if (eng::perlinNoise(x / 300.0f + 4.0f, z / 300.0f + 9.0f) < 0.38f) return p;
        // Sunk by 0.3 so the trunk's foot does not show on a slope. The modulus must match the
        // number of pine meshes passed above.
        p = {true, {x, h - 0.3f, z}, 360.0f * hashUnit(i * 5u + 4u), 0.9f + 0.8f * hashUnit(i * 7u + 3u), static_cast<int>(i % 2)};
        return p;
    });
}

}  // namespace content::game
