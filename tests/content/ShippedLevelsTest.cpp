// The levels the game ships, as a player meets them in level selection:
// each course flyable (rings and the legs between them clear of the
// ground, the finish inside the boundary with room to turn), the plane and
// the pilot on the runway, and the levels getting harder along the list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/ContentLibrary.h"
#include "content/game/TerrainGenerator.h"
#include "engine/data/DataFolder.h"
#include "engine/math/Vector.h"

namespace content::test {
namespace {

using eng::Vec3;

struct Played {
    int number;  // 1-based, as level selection shows it
    const LevelData* level;
};

std::vector<Played> shippedLevels(const ContentLibrary& library) {
    std::vector<Played> out;
    for (const LevelSelectionRecord& r : library.levelSelection()) {
        const auto entry = std::find_if(library.buildList().begin(), library.buildList().end(),
                                        [&](const BuildEntry& b) { return b.name == r.scene; });
        const GameplaySceneData& scene = library.scene(entry->scene);
        out.push_back({static_cast<int>(out.size()) + 1, &library.level(scene.levels[static_cast<std::size_t>(r.level)])});
    }
    return out;
}

// The route a plane flies: from the runway's end through the rings to the finish.
std::vector<Vec3> route(const LevelData& l) {
    std::vector<Vec3> r{l.course.start};
    r.insert(r.end(), l.course.checkPoints.begin(), l.course.checkPoints.end());
    r.push_back(l.course.finish);
    return r;
}

float courseLength(const LevelData& l) {
    const std::vector<Vec3> r = route(l);
    float length = 0.0f;
    for (std::size_t i = 1; i < r.size(); ++i) length += glm::length(r[i] - r[i - 1]);
    return length;
}

// The lowest clearance over the ground along a leg, within `band` units either side of it, and where.
struct Clearance {
    float height = 1e9f;
    Vec3 at;
};
Clearance legClearance(const game::TerrainGenerator& ground, Vec3 a, Vec3 b, float band) {
    const Vec3 along = b - a;
    const Vec3 side = eng::normalized(Vec3(along.z, 0.0f, -along.x));
    Clearance lowest;
    const int steps = std::max(2, static_cast<int>(glm::length(along) / 20.0f));
    for (int i = 0; i <= steps; ++i) {
        const Vec3 p = a + along * (static_cast<float>(i) / static_cast<float>(steps));
        for (float s : {-band, 0.0f, band}) {
            const Vec3 q = p + side * s;
            const float h = p.y - ground.groundHeight(q.x, q.z);
            if (h < lowest.height) lowest = {h, q};
        }
    }
    return lowest;
}

TEST(ShippedLevels, TwelveLevelsOverThreeLandscapesInPlayOrder) {
    const auto library = ContentLibrary::load(eng::DataFolder::sourceFolder());
    const std::vector<Played> levels = shippedLevels(*library);
    ASSERT_GE(levels.size(), 12u);
    std::map<std::string, int> perGenerator;
    for (const Played& p : levels) ++perGenerator[p.level->landscape.terrain.generator];
    EXPECT_EQ(perGenerator, (std::map<std::string, int>{{"canyon", 4}, {"coast", 4}, {"valley", 4}}));
    // Level 1 is the first scene's first level, and so on in the scene files' order.
    const auto& selection = library->levelSelection();
    EXPECT_EQ(selection.front().scene, "Scene 1");
    EXPECT_EQ(selection.front().level, 0);
    EXPECT_EQ(selection.back().scene, "Scene 3");
    EXPECT_EQ(selection.back().level, 3);
}

TEST(ShippedLevels, EveryCourseIsFlyableAndEveryRunStartsOnTheRunway) {
    const auto library = ContentLibrary::load(eng::DataFolder::sourceFolder());
    for (const Played& p : shippedLevels(*library)) {
        const LevelData& l = *p.level;
        SCOPED_TRACE("level " + std::to_string(p.number) + " (" + l.file + ")");
        const auto ground = game::TerrainGenerator::make(l.landscape, l.runway);
        const int rings = static_cast<int>(l.course.checkPoints.size());
        EXPECT_GE(rings, 5);
        EXPECT_LE(rings, 12);

        // The plane on the runway, the pilot beside it, both on flat ground; the AI planes on the runway too.
        EXPECT_LE(std::fabs(l.planeSpawn.x), l.runway.halfWidth);
        EXPECT_TRUE(l.planeSpawn.z > l.runway.startZ && l.planeSpawn.z < l.runway.endZ);
        for (Vec3 at : {l.planeSpawn, l.pilotSpawn}) EXPECT_NEAR(ground->groundHeight(at.x, at.z), 0.0f, 0.01f);
        for (const Vec3& ai : l.ai.spawns) {
            EXPECT_LE(std::fabs(ai.x), l.runway.halfWidth * 2.5f) << "AI spawn off the runway";
            EXPECT_NEAR(ground->groundHeight(ai.x, ai.z), 0.0f, 0.01f);
        }

        // Rings well above the ground, and each leg clear of it with room to weave.
        const std::vector<Vec3> r = route(l);
        for (std::size_t i = 1; i < r.size(); ++i) {
            const float below = r[i].y - ground->groundHeight(r[i].x, r[i].z);
            EXPECT_GE(below, 25.0f) << "point " << i << " at (" << r[i].x << ", " << r[i].z << ") is " << below << " above the ground";
            // The first leg starts low, at the runway's end.
            const Clearance leg = legClearance(*ground, r[i - 1], r[i], 60.0f);
            EXPECT_GE(leg.height, i == 1 ? 8.0f : 12.0f)
                << "the leg to point " << i << " passes " << leg.height << " above the ground at (" << leg.at.x << ", " << leg.at.z << ")";
        }

        // The boundary encloses the course with room to turn and the ceiling well above it.
        for (const Vec3& q : r) {
            const float margin = std::min({q.x - l.boundary.min.x, l.boundary.max.x - q.x, q.z - l.boundary.min.z, l.boundary.max.z - q.z});
            EXPECT_GE(margin, 500.0f) << "(" << q.x << ", " << q.z << ") is " << margin << " from the boundary";
            EXPECT_LE(q.y, l.boundary.max.y - 300.0f);
        }
        EXPECT_TRUE(l.boundary.look.has_value()) << "the boundary must show as the plane nears it";
        EXPECT_GT(l.ai.count, 0);
    }
}

TEST(ShippedLevels, DifficultyNeverDropsAlongTheList) {
    const auto library = ContentLibrary::load(eng::DataFolder::sourceFolder());
    const std::vector<Played> levels = shippedLevels(*library);
    const auto drag = [&](const LevelData& l) { return l.ai.drag.value_or(library->aiPlane(l.ai.templates.front()).drag); };
    // The drag that grows with speed: the level's, the template's or the flight model's own.
    const auto dragBySpeed = [&](const LevelData& l) {
        const auto& tuning = library->aiPlane(l.ai.templates.front()).tuning;
        const auto level = l.ai.tuning.find("m_DragIncreaseFactor");
        const auto own = tuning.find("m_DragIncreaseFactor");
        return level != l.ai.tuning.end() ? level->second : own != tuning.end() ? own->second : 0.001f;
    };
    // How far down the runway the leading AI plane starts (further is ahead of the player).
    const auto aiLead = [](const LevelData& l) {
        float lead = -1e9f;
        for (int i = 0; i < l.ai.count; ++i) lead = std::max(lead, l.ai.spawns[static_cast<std::size_t>(i)].z);
        return lead;
    };
    for (std::size_t i = 1; i < levels.size(); ++i) {
        const LevelData& before = *levels[i - 1].level;
        const LevelData& l = *levels[i].level;
        SCOPED_TRACE("level " + std::to_string(levels[i].number) + " after " + std::to_string(levels[i - 1].number));
        EXPECT_GE(courseLength(l), courseLength(before));
        EXPECT_GE(l.course.checkPoints.size(), before.course.checkPoints.size());
        EXPECT_GE(l.ai.count, before.ai.count);
        EXPECT_LE(drag(l), drag(before));
        EXPECT_LE(dragBySpeed(l), dragBySpeed(before));
        EXPECT_GE(aiLead(l), aiLead(before));
    }
    EXPECT_EQ(levels.front().level->ai.count, 1);
    EXPECT_GE(levels.back().level->ai.count, 4);
    EXPECT_LT(drag(*levels.back().level), drag(*levels.front().level));
    EXPECT_GT(aiLead(*levels.back().level), aiLead(*levels.front().level) + 200.0f) << "later rivals start ahead";
}

}  // namespace
}  // namespace content::test
