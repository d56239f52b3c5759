#pragma once
// The "canyon" terrain generator: a desert floor of low dunes, the level's
// flat-topped mesas standing on it in two tiers of cliffs, and a ring of
// cliffs beyond the course; cacti and boulders on the sand, no water.
#include <cstddef>
#include <limits>
#include <span>
#include <vector>

#include "content/ContentData.h"
#include "content/game/TerrainGenerator.h"
#include "engine/render/HeightField.h"

namespace content::game {

class CanyonTerrain : public TerrainGenerator {
public:
    CanyonTerrain(const TerrainData& terrain, const RunwayData& runway);

    float groundHeight(float x, float z) const override;
    // groundHeight at every sample of the terrain's grid, bit for bit: the
    // noise is worked out per row and column, and each row's mesas once.
    eng::HeightField heightField() const;
    void build(eng::Scene& scene) const override;

private:
    // Where a mesa can raise the ground: its centre and the square of its
    // reach (infinite for a shape whose reach has no bound).
    struct Reach {
        float x, z, squared;
    };

    // The height at (x, z) from `noise` (its dunes(), wobble() and rim()
    // layers there), trying the mesas listed in `tried` (indices, in order).
    template <class Noise>
    float height(float x, float z, const Noise& noise, std::span<const std::size_t> tried) const;

    TerrainData terrain_;
    CanyonShape shape_;
    RunwayData runway_;
    std::vector<Reach> reach_;
    std::vector<std::size_t> everyMesa_;  // 0, 1, ... : every mesa, for a lone point
    // The box round every mesa's reach: outside it no mesa is near.
    eng::Vec2 reachMin_{std::numeric_limits<float>::infinity()};
    eng::Vec2 reachMax_{-std::numeric_limits<float>::infinity()};
};

}  // namespace content::game
