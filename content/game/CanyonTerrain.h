#pragma once
// The "canyon" terrain generator: a desert floor of low dunes, the level's
// flat-topped mesas standing on it in two tiers of cliffs, and a ring of
// cliffs beyond the course; cacti and boulders on the sand, no water.
#include "content/ContentData.h"
#include "content/game/TerrainGenerator.h"

namespace content::game {

class CanyonTerrain : public TerrainGenerator {
public:
    CanyonTerrain(const TerrainData& terrain, const RunwayData& runway) : terrain_(terrain), shape_(*terrain.canyon), runway_(runway) {}

    float groundHeight(float x, float z) const override;
    void build(eng::Scene& scene) const override;

private:
    TerrainData terrain_;
    CanyonShape shape_;
    RunwayData runway_;
};

}  // namespace content::game
