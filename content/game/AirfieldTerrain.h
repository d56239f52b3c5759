#pragma once
// The ground of the Test Course: a height-field terrain (drawn in culled
// chunks, with the same heights as its static collider) that is exactly flat
// around the airfield and under the take-off and landing corridors, rolls in
// low hills under the course, holds a lake east of the runway and rises into
// mountains beyond the course boundary; the runway with its markings and
// edge lights, the apron, hangars, a control tower, a windsock, fuel tanks
// and trees.
#include "engine/core/Scene.h"

namespace content::game {

struct Airfield {
    static constexpr float kRunwayHalfWidth = 15.0f;
    static constexpr float kRunwayStartZ = -420.0f;
    static constexpr float kRunwayEndZ = 420.0f;

    // The terrain height at a world point (0 on the airfield).
    static float groundHeight(float x, float z);
    // Builds the terrain, its collider and the airfield scenery.
    static void build(eng::Scene& scene);
};

}  // namespace content::game
