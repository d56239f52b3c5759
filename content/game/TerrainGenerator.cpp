/*
 * Chooses a landscape's terrain builder by which optional part its terrain data holds.
 */
#include "content/game/TerrainGenerator.h"

#include "content/game/AirfieldTerrain.h"
#include "content/game/CanyonTerrain.h"
#include "content/game/CoastTerrain.h"
#include "content/game/ValleyTerrain.h"

namespace content::game {

std::unique_ptr<TerrainGenerator> TerrainGenerator::make(const LandscapeData& landscape, const RunwayData& runway) {
    const TerrainData& t = landscape.terrain;
    // The first part present wins, so coast beats valley; with none, the plain airfield is built.
    // The canyon alone takes no water.
    if (t.coast) return std::make_unique<CoastTerrain>(t, runway, landscape.water);
    if (t.valley) return std::make_unique<ValleyTerrain>(t, runway, landscape.water);
    if (t.canyon) return std::make_unique<CanyonTerrain>(t, runway);
    return std::make_unique<Airfield>(t, runway, landscape.water);
}

}  // namespace content::game
