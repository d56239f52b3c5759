#pragma once
// The planes' looks, assembled from procedural parts (fuselage, cowling and
// spinner, wings, tail, canopy, landing gear, stripes, extra engines, booms).
// Every look keeps one frame and the same physical mounts, in the plane
// object's frame (nose +z, right wing +x): the spinner ends at kPropellerZ
// whatever the fuselage's length (a longer plane grows backwards), and the
// landing gear stands under the physical wheel mounts (nose wheel at z 1.4,
// main wheels at x +-1, z -0.4, wheel centres 0.73 below the origin,
// touching the ground 0.98 below it). The nose propeller is a separate mesh
// (it spins on its own object at kPropellerZ); wing engines add propellers
// of their own at propellerMounts().
//
// A model is built as named pieces (the wreck of a crash is the same pieces
// flying apart); body() is all of them in one mesh.
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/Mesh.h"

namespace content::game {

enum class WingLayout { Low, Mid, High, Biplane };
// Conventional: one fin on the fuselage; TTail: the tailplane on top of the
// fin; Twin: a fin at each end of the tailplane; TwinBoom: two booms from
// the wings carry twin fins joined by the tailplane.
enum class TailLayout { Conventional, TTail, Twin, TwinBoom };
// Radial: a wide round cowling; Pointed: a slim cowling and a long spinner.
enum class NoseShape { Radial, Pointed };

struct PlaneShape {
    float wingSpan = 6.6f;
    float wingChord = 1.15f;
    float wingSweep = 0.0f;     // degrees, leading edge back
    float wingTaper = 1.0f;     // tip chord / root chord
    float wingDihedral = 0.0f;  // degrees, tips up
    TailLayout tail = TailLayout::Conventional;
    int engines = 1;            // 1: the nose; 3: the nose and one on each wing
    bool canard = false;        // a small foreplane behind the cowling
    float fuselageLength = 1.0f;  // scale of the body behind the cowling
    NoseShape nose = NoseShape::Radial;
};

struct PlaneLook {
    std::string name;
    eng::Color body;
    eng::Color trim;
    eng::Color accent;
    WingLayout wings = WingLayout::Low;
    bool wheelSpats = false;
    bool bubbleCanopy = true;  // false: an open cockpit with a windscreen
    PlaneShape shape;
};

struct PropellerMount {
    eng::Vec3 at;
    float scale = 1.0f;  // wing engines turn smaller propellers, clear of the ground
};

struct ModelPiece {
    std::string name;  // "Fuselage", "Tail", "Left Wing", "Right Wing", "Cockpit", "Gear", "Engines", ...
    eng::Mesh mesh;
};

struct PlaneModels {
    static constexpr float kPropellerZ = 2.42f;
    static constexpr float kWheelDrop = 0.73f;     // wheel centres below the origin
    static constexpr float kGroundClearance = 0.98f;  // ground below the origin, wheels loaded

    static std::vector<ModelPiece> pieces(const PlaneLook& look);
    static eng::Mesh body(const PlaneLook& look);
    // Where the propellers spin: the nose first, then any wing engines.
    static std::vector<PropellerMount> propellerMounts(const PlaneLook& look);
    static eng::Mesh propeller();
    static eng::Mesh propellerDisc();  // the blur disc, white (tinted by its material)
};

}  // namespace content::game
