// The terrain generators skip mesas and islands too far to reach a point
// and noise that would be multiplied by zero. The heights must be exactly
// those of the full sums (the colliders, kept best runs and replays rest on
// them): here the full sums, written out plainly, against the generators at
// the edges where a wrong bound would show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "content/ContentData.h"
#include "content/ContentLibrary.h"
#include "content/game/CanyonTerrain.h"
#include "content/game/ContentMath.h"
#include "content/game/LandscapeParts.h"
#include "content/game/TerrainGenerator.h"
#include "engine/data/DataFolder.h"
#include "engine/math/Noise.h"
#include "engine/math/Scalar.h"

namespace content::test {
namespace {

using eng::fractalNoise;
using eng::smoothStep;
using game::LandscapeParts;

std::uint32_t bits(float v) {
    std::uint32_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

LandscapeData landscape(const std::string& generator) {
    LandscapeData l;
    l.terrain.generator = generator;
    l.terrain.cellSize = 40.0f;
    l.terrain.width = l.terrain.depth = 8;
    l.terrain.hillScale = 220.0f;
    l.terrain.hillHeight = 30.0f;
    // Mesas and islands of very different sizes, some overlapping, some beside the airfield.
    const std::vector<TerrainBlob> blobs = {{{1300, -1700}, 260, 110}, {{1450, -1500}, 40, 150}, {{-2000, 1200}, 192, 100},
                                            {{400, 700}, 120, 60},      {{-300, -900}, 15, 90},   {{2300, 300}, 170, 170}};
    if (generator == "canyon") {
        CanyonShape c;
        c.mesas = blobs;
        c.cliff = 45.0f;
        c.duneHeight = 6.0f;
        c.rimMin = {-2500, -2300};
        c.rimMax = {2500, 3300};
        c.rimHeight = 260.0f;
        l.terrain.canyon = c;
    } else {
        CoastShape c;
        c.islands = blobs;
        c.shore = 90.0f;
        c.seaDepth = -30.0f;
        c.mainIsland = 150.0f;
        l.terrain.coast = c;
    }
    return l;
}

float canyonFullSum(const TerrainData& t, float x, float z) {
    const CanyonShape& s = *t.canyon;
    const float dunes = fractalNoise(x / t.hillScale + 3.1f, z / t.hillScale + 7.3f, 3) * s.duneHeight;
    const float wobble = (fractalNoise(x / 150.0f + 5.0f, z / 150.0f + 2.0f, 3) - 0.5f);
    float mesas = 0.0f;
    for (const TerrainBlob& m : s.mesas) {
        const float d = std::hypot(x - m.centre.x, z - m.centre.y) + wobble * m.radius * 0.35f;
        const float lower = 1.0f - smoothStep(m.radius - s.cliff, m.radius, d);
        const float upper = 1.0f - smoothStep(m.radius * 0.68f - s.cliff, m.radius * 0.68f, d);
        mesas = std::max(mesas, m.height * (0.55f * lower + 0.45f * upper));
    }
    const float out = game::outside(x, z, s.rimMin.x, s.rimMax.x, s.rimMin.y, s.rimMax.y);
    const float beyond = out + wobble * 160.0f * smoothStep(0.0f, 200.0f, out);
    const float rim = s.rimHeight * (0.5f * smoothStep(0.0f, 90.0f, beyond) + 0.5f * smoothStep(320.0f, 420.0f, beyond)) *
                      (0.8f + 0.4f * fractalNoise(x / 500.0f + 1.0f, z / 500.0f + 4.0f, 2));
    return LandscapeParts::landMask(x, z) * (dunes + std::max(mesas, rim));
}

float coastFullSum(const TerrainData& t, float x, float z) {
    const CoastShape& c = *t.coast;
    const float wobble = (fractalNoise(x / 340.0f + 1.7f, z / 340.0f + 5.1f, 3) - 0.5f) * c.shore * 1.4f;
    float s = 1.0f - smoothStep(c.mainIsland, c.mainIsland + c.shore, LandscapeParts::flatDistance(x, z) + wobble);
    for (const TerrainBlob& i : c.islands) {
        const float d = std::hypot(x - i.centre.x, z - i.centre.y) + wobble * 0.6f;
        s = std::max(s, 1.0f - smoothStep(i.radius, i.radius + c.shore, d));
    }
    float h;
    if (s < 0.5f)
        h = c.seaDepth + (-3.5f - c.seaDepth) * (s / 0.5f);
    else if (s < 0.85f)
        h = -3.5f + 3.1f * ((s - 0.5f) / 0.35f);
    else
        h = -0.4f + 0.4f * ((s - 0.85f) / 0.15f);
    const float inland = smoothStep(0.88f, 1.0f, s) * LandscapeParts::landMask(x, z);
    if (inland <= 0.0f) return h;
    const float hills = std::max(0.0f, fractalNoise(x / t.hillScale + 3.1f, z / t.hillScale + 7.3f, 4) - 0.42f) * t.hillHeight;
    float peaks = 0.0f;
    for (const TerrainBlob& i : c.islands) {
        const float inner = 1.0f - smoothStep(0.0f, i.radius, std::hypot(x - i.centre.x, z - i.centre.y));
        peaks = std::max(peaks, i.height * inner * inner);
    }
    const float rugged = 0.75f + 0.5f * fractalNoise(x / 180.0f + 8.0f, z / 180.0f + 1.0f, 3);
    return h + inland * (hills + peaks * rugged);
}

TEST(TerrainShortcuts, HeightsAreExactlyTheFullSumsAtEveryEdge) {
    const struct {
        const char* generator;
        float (*fullSum)(const TerrainData&, float, float);
    } cases[] = {{"canyon", canyonFullSum}, {"coast", coastFullSum}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.generator);
        const LandscapeData l = landscape(c.generator);
        const auto ground = game::TerrainGenerator::make(l, RunwayData{});
        const auto& blobs = l.terrain.canyon ? l.terrain.canyon->mesas : l.terrain.coast->islands;
        int checked = 0, differ = 0;
        const auto check = [&](float x, float z) {
            ++checked;
            if (bits(ground->groundHeight(x, z)) != bits(c.fullSum(l.terrain, x, z))) ++differ;
        };
        // Rings round every blob from inside its edge to well past any bound, at every wobble.
        for (const TerrainBlob& b : blobs)
            for (int k = 0; k < 360; ++k)
                for (float f = 0.6f; f < 2.6f; f += 0.02f) {
                    const float a = static_cast<float>(k) * 0.0174533f;
                    const float r = b.radius * f + (l.terrain.coast ? l.terrain.coast->shore * (f - 0.6f) : 0.0f);
                    check(b.centre.x + r * std::cos(a), b.centre.y + r * std::sin(a));
                }
        // Across the canyon's rim band and the whole map.
        for (float x = -3400.0f; x <= 3400.0f; x += 7.3f)
            for (float z : {-2300.0f - 250.0f, -2300.0f - 501.0f, 3300.0f + 160.0f, 3300.0f + 499.0f, 100.0f}) check(x, z);
        for (float x = -4000.0f; x <= 4000.0f; x += 97.0f)
            for (float z = -4000.0f; z <= 4000.0f; z += 89.0f) check(x, z);
        EXPECT_EQ(differ, 0) << "of " << checked << " heights";
    }
}

// The canyon samples its height field with the noise worked out per row and
// column and each row's mesas listed once: every sample must be exactly
// groundHeight at its point (the collider is built from the field, content
// checks and scenery use groundHeight). On the shipped canyon and on a fine
// grid through the mesas' edges, the rim band and the airfield's mask.
TEST(TerrainShortcuts, CanyonHeightFieldIsGroundHeightAtEverySample) {
    const auto library = ContentLibrary::load(eng::DataFolder::sourceFolder());
    const LandscapeData& shipped = library->level("levels/canyon-last-light.json").landscape;
    LandscapeData fine = landscape("canyon");
    fine.terrain.origin = {-2900.0f, 0.0f, -2800.0f};
    fine.terrain.cellSize = 13.7f;
    fine.terrain.width = 440;
    fine.terrain.depth = 470;
    for (const LandscapeData* l : {&shipped, static_cast<const LandscapeData*>(&fine)}) {
        const TerrainData& t = l->terrain;
        ASSERT_TRUE(t.canyon);
        const game::CanyonTerrain ground(t, RunwayData{});
        const eng::HeightField field = ground.heightField();
        ASSERT_EQ(field.width, t.width);
        ASSERT_EQ(field.depth, t.depth);
        int differ = 0;
        for (int z = 0; z < t.depth; ++z)
            for (int x = 0; x < t.width; ++x) {
                const float wx = t.origin.x + static_cast<float>(x) * t.cellSize, wz = t.origin.z + static_cast<float>(z) * t.cellSize;
                differ += bits(field.at(x, z)) != bits(ground.groundHeight(wx, wz));
            }
        EXPECT_EQ(differ, 0) << "of " << t.width * t.depth << " samples";
    }
}

}  // namespace
}  // namespace content::test
