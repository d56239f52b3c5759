#pragma once
// The "coast" terrain generator: open sea with the main island round the
// airfield and the level's islands, each rising from the sea bed over a
// sandy shelf to green hills; palms on the land, a sea sheet to the horizon.
#include "content/ContentData.h"
#include "content/game/TerrainGenerator.h"

namespace content::game {

class CoastTerrain : public TerrainGenerator {
public:
    CoastTerrain(const TerrainData& terrain, const RunwayData& runway, const WaterData& water)
        : terrain_(terrain), shape_(*terrain.coast), runway_(runway), water_(water) {}

    float groundHeight(float x, float z) const override;
    void build(eng::Scene& scene) const override;

private:
    // 1 on land, falling to 0 over the shore out to sea.
    float landShare(float x, float z) const;

    TerrainData terrain_;
    CoastShape shape_;
    RunwayData runway_;
    WaterData water_;
};

}  // namespace content::game
