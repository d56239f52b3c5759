#pragma once
// The shapes of the landscapes besides the airfield's own parameters, as the
// landscape files give them (LandscapeReader reads them): the terrain's
// colours and the "coast", "valley" and "canyon" generators' features, and
// the look of a course boundary. Positions are world x/z, heights world y.
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace content {

// The terrain colours by height and slope; absent, the airfield's greens.
struct TerrainColors {
    float sandHeight = -0.6f;  // at or below: sand
    float snowHeight = 230.0f;  // at or above: snow
    float rockSlope = 0.72f;    // steeper than this (normal's y below it): rock
    eng::Color sand, grassLow, grassHigh, rock, snow;
    float variation = 0.08f;
};

// A round feature: an island of the coast, a mesa of the canyon.
struct TerrainBlob {
    eng::Vec2 centre;
    float radius = 100.0f;
    float height = 40.0f;
};

// Sea everywhere but the main island (round the airfield) and the islands.
struct CoastShape {
    float seaDepth = -30.0f;
    float shore = 160.0f;        // width of the slope from the sea bed up to the land
    float mainIsland = 260.0f;   // how far the main island reaches beyond the airfield's flat ground
    std::vector<TerrainBlob> islands;
};

// A valley winding along a centre line, mountains either side, a river on its floor.
struct ValleyShape {
    std::vector<eng::Vec2> path;  // the valley's centre line
    float floorHalfWidth = 450.0f;
    float wallWidth = 700.0f;     // from the floor's edge to the ridge
    float wallHeight = 400.0f;
    float riverOffset = 260.0f;   // the river's distance east (+) or west (-) of the centre line
    float riverWidth = 40.0f;
    float riverDepth = 5.0f;
};

// A desert floor with flat-topped mesas and a ring of cliffs beyond the course.
struct CanyonShape {
    std::vector<TerrainBlob> mesas;
    float cliff = 50.0f;        // width of a mesa's steep side
    float duneHeight = 5.0f;
    eng::Vec2 rimMin, rimMax;   // beyond this x/z rectangle the cliffs rise
    float rimHeight = 260.0f;
};

// How a course boundary shows as the plane nears it: translucent walls that
// fade in within `fadeDistance` and striped posts along its foot.
struct BoundaryLook {
    eng::Color color{1.0f, 0.35f, 0.2f, 0.45f};
    float fadeDistance = 400.0f;
    float postSpacing = 250.0f;
    float postHeight = 60.0f;
};

}  // namespace content
