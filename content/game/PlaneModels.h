#pragma once
// The planes' looks, assembled from procedural parts (fuselage, cowling and
// spinner, wings, tail, canopy, landing gear, stripes). Every look shares one
// size and layout, in the plane object's frame (nose +z, right wing +x): a
// fuselage about 4.6 long, wings about 6.6 across, the landing gear under
// the physical wheel mounts (nose wheel at z 1.4, main wheels at x +-1,
// z -0.4, wheel centres 0.73 below the origin, touching the ground 0.98
// below it). The propeller is a separate mesh (it spins on its own object
// at kPropellerZ).
#include <string>

#include "engine/render/DrawList2D.h"
#include "engine/render/Mesh.h"

namespace content::game {

enum class WingLayout { Low, High, Biplane };

struct PlaneLook {
    std::string name;
    eng::Color body;
    eng::Color trim;
    eng::Color accent;
    WingLayout wings = WingLayout::Low;
    bool wheelSpats = false;
    bool bubbleCanopy = true;  // false: an open cockpit with a windscreen
};

struct PlaneModels {
    static constexpr float kPropellerZ = 2.42f;
    static constexpr float kWheelDrop = 0.73f;     // wheel centres below the origin
    static constexpr float kGroundClearance = 0.98f;  // ground below the origin, wheels loaded

    // The garage planes in plane-number order, and the AI opponents.
    static PlaneLook garage(int number);
    static int garageCount() { return 3; }
    static PlaneLook opponent(int index);  // 0 or 1

    static eng::Mesh body(const PlaneLook& look);
    static eng::Mesh propeller();
    static eng::Mesh propellerDisc();  // the blur disc, white (tinted by its material)
};

}  // namespace content::game
