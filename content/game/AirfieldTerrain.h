#pragma once
// The ground of the Test Course: a height-field terrain (drawn in culled
// chunks, with the same heights as its static collider) that is exactly flat
// around the airfield and under the take-off and landing corridors, rolls in
// low hills under the course, holds a lake east of the runway and rises into
// mountains beyond the course boundary; the runway with its markings and
// edge lights, the apron, hangars, a control tower, a windsock, fuel tanks
// and trees.
//
// This is the "airfield" terrain generator of the level files: the size,
// cells and origin of the height field, the hills, the area beyond which
// the mountains rise, the lake, the number of trees, the water and the
// runway come from the level's data.
#include "content/ContentData.h"
#include "content/game/TerrainGenerator.h"
#include "engine/core/Scene.h"

namespace content::game {

class Airfield : public TerrainGenerator {
public:
    Airfield(const TerrainData& terrain, const RunwayData& runway, const WaterData& water)
        : terrain_(terrain), runway_(runway), water_(water) {}

    // The terrain height at a world point (0 on the airfield).
    float groundHeight(float x, float z) const override;
    // Builds the terrain, its collider and the airfield scenery.
    void build(eng::Scene& scene) const override;

private:
    void buildTerrain(eng::Scene& scene) const;
    void buildTrees(eng::Scene& scene) const;

    TerrainData terrain_;
    RunwayData runway_;
    WaterData water_;
};

}  // namespace content::game
