#pragma once
// The picture of a garage plane for the try-a-plane card: the plane seen
// from above, nose up, in its own body, trim and accent colours (fuselage,
// wings, tailplane, a canopy and a spinner) on transparent ground, with soft
// edges; 256 x 256. Made in code like the HUD's other pictures.
#include <memory>

#include "content/game/PlaneModels.h"
#include "engine/render/DrawList2D.h"

namespace content::game {

struct PlaneCardArt {
    static std::shared_ptr<eng::Image> topView(const PlaneLook& look);
};

}  // namespace content::game
