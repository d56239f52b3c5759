#pragma once
// The "valley" terrain generator: a valley winding along the level's centre
// line between ridged mountains with snowy tops, its floor gently rolling,
// a river running beside the centre line; pines on the lower slopes.
#include "content/ContentData.h"
#include "content/game/TerrainGenerator.h"

namespace content::game {

class ValleyTerrain : public TerrainGenerator {
public:
    ValleyTerrain(const TerrainData& terrain, const RunwayData& runway, const WaterData& water)
        : terrain_(terrain), shape_(*terrain.valley), runway_(runway), water_(water) {}

    float groundHeight(float x, float z) const override;
    void build(eng::Scene& scene) const override;

    // Distance from the centre line, positive east of it (to the right, facing along the line).
    float signedDistance(float x, float z) const;

private:
    TerrainData terrain_;
    ValleyShape shape_;
    RunwayData runway_;
    WaterData water_;
};

}  // namespace content::game
