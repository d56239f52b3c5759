#pragma once
// What every terrain generator builds the same way: the flat ground of the
// airfield (runway at x = 0 along z, apron and hangars west of it), the
// height-field terrain in culled chunks with its collider, water sheets and
// scenery scattered in merged, culled groups. Render meshes are CPU copies
// kept for the GPU, so without a renderer (headless runs) only colliders
// are built.
#include <functional>
#include <memory>
#include <vector>

#include "content/ContentData.h"
#include "engine/core/Scene.h"
#include "engine/render/HeightField.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFactory.h"

namespace content::game {

class LandscapeParts {
public:
    // How far a point lies from the airfield's flat ground and corridors (0 on it).
    static float flatDistance(float x, float z);
    // 0 on the flat ground, rising to 1 where the landscape may take its own shape.
    static float landMask(float x, float z);
    // Render meshes are CPU copies kept for the GPU: without a renderer
    // (headless runs) nothing would draw them, so only colliders are built.
    static bool drawn(const eng::Scene& scene);

    // The terrain's colours: the level's, or `fallback`.
    static eng::TerrainPalette palette(const TerrainData& terrain, const eng::TerrainPalette& fallback);
    // The terrain's grid of samples, each `height` at its world (x, z).
    static eng::HeightField sample(const TerrainData& terrain, const std::function<float(float, float)>& height);
    // "Terrain": the height field of the terrain's grid, drawn and solid.
    static void buildGround(eng::Scene& scene, const TerrainData& terrain, const eng::TerrainPalette& palette,
                            eng::HeightField field);
    // "Runway" and "Airfield Buildings".
    static void buildAirfield(eng::Scene& scene, const RunwayData& runway);
    // A flat water sheet of `size` (x, z) centred at `centre`, turned `heading` degrees.
    static void addWater(eng::Mesh& into, eng::Vec3 centre, eng::Vec2 size, float heading, eng::Color color);
    static void buildMesh(eng::Scene& scene, const std::string& name, eng::Mesh mesh);

    // Scenery placed by `place` (a candidate index to an accepted pose, or
    // nothing), `count` pieces at most from `attempts` candidates, merged by
    // 600-unit squares so each square is culled as one.
    struct Placement {
        bool accepted = false;
        eng::Vec3 at;
        float heading = 0.0f;
        float scale = 1.0f;
        int kind = 0;
    };
    static void scatter(eng::Scene& scene, const std::string& name, const std::vector<eng::Mesh>& kinds, int count, int attempts,
                        const std::function<Placement(std::uint32_t)>& place);
};

}  // namespace content::game
