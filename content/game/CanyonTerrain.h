#pragma once
// The "canyon" terrain generator: a desert floor of low dunes, the level's
// flat-topped mesas standing on it in two tiers of cliffs, and a ring of
// cliffs beyond the course; cacti and boulders on the sand, no water.
#include <limits>
#include <vector>

#include "content/ContentData.h"
#include "content/game/TerrainGenerator.h"

namespace content::game {

class CanyonTerrain : public TerrainGenerator {
public:
    CanyonTerrain(const TerrainData& terrain, const RunwayData& runway);

    float groundHeight(float x, float z) const override;
    void build(eng::Scene& scene) const override;

private:
    // Where a mesa can raise the ground: its centre and the square of its
    // reach (infinite for a shape whose reach has no bound).
    struct Reach {
        float x, z, squared;
    };

    TerrainData terrain_;
    CanyonShape shape_;
    RunwayData runway_;
    std::vector<Reach> reach_;
    // The box round every mesa's reach: outside it no mesa is near.
    eng::Vec2 reachMin_{std::numeric_limits<float>::infinity()};
    eng::Vec2 reachMax_{-std::numeric_limits<float>::infinity()};
};

}  // namespace content::game
