#pragma once
// A landscape's ground: the height of the terrain at any world point (the
// same numbers its collider is built from, so content checks can measure a
// course's clearance without building a scene) and the scene objects it
// builds. One implementation per "generator" of the landscape files:
// "airfield", "coast", "valley", "canyon". Every one keeps the airfield's
// runway, apron and corridors exactly flat at height 0.
#include <memory>

#include "content/ContentData.h"
#include "engine/core/Scene.h"

namespace content::game {

class TerrainGenerator {
public:
    virtual ~TerrainGenerator() = default;

    virtual float groundHeight(float x, float z) const = 0;
    // The terrain with its collider, the water, the airfield and the scenery.
    virtual void build(eng::Scene& scene) const = 0;

    // The generator the landscape names (the loader has checked the name).
    static std::unique_ptr<TerrainGenerator> make(const LandscapeData& landscape, const RunwayData& runway);
};

}  // namespace content::game
