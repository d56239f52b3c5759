#pragma once
// The plane object templates: the player's planes (one per garage look), the
// victory plane shown after the finish, and the AI opponents.
//
// Physical set-up: the rigid body's mass and drags and the flight model's
// tuning come from the plane's data (planes/garage.json, planes/ai.json);
// the rest is the same for every plane: solid box colliders on the plane's own object (fuselage 0.6 x 0.6 x
// 4, wing 6 x 0.1 x 1, tailplane 2 x 0.1 x 0.6 at z -1.8, fin 0.1 x 0.8 x
// 0.6 at (0, 0.5, -1.8)); three wheel colliders under the child "Wheels" (a
// nose wheel at (0, -0.55, 1.4), main wheels at (+-1, -0.55, -0.4); radius
// 0.25, suspension 0.2, spring 150, damper 12, rolling resistance 0.15). The
// loaded wheels hold the plane's origin 0.98 above the ground, which is
// where a template is to be placed. Every object of a plane is on the
// ignore-ray-cast layer, so no ray cast (the flight model's altitude ray
// included) ever stops on a plane.
//
// The AI planes' data give them a lower linear drag: the AI manager hands
// them an engine power of only 15..19, and with a player's drag of 0.15
// that tops out below lift-off speed. The rivals run from 0.06 (about
// 100..115 units/s) down to 0.02 with a smaller speed-dependent drag (about
// 145..160), so a level can pick harder rivals by name without touching the
// engine power. The angular drag is a ceiling for every plane: Move sets
// angular drag to it x forward speed, and above 1 / (0.02 x top speed) it
// would cancel every rotation at speed, so the faster planes (boost
// included) carry a smaller one.
#include <memory>
#include <vector>

#include "content/game/PlaneModels.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ObjectTemplate.h"

namespace eng {
class Material;
class SceneObject;
}

namespace flight {
class AeroplaneController;
class AeroplaneUserControl4Axis;
}  // namespace flight

namespace content {
class ContentLibrary;
struct PlaneData;
}  // namespace content

namespace content::game {

// Names of the parts of a plane (direct children of its root).
inline constexpr const char* kFollowCameraName = "Follow Camera";
inline constexpr const char* kBoardingCameraName = "Boarding Camera";
inline constexpr const char* kStairsName = "Stairs";
inline constexpr const char* kStairPosName = "Stair Pos";
inline constexpr const char* kExhaustName = "Exhaust";
inline constexpr const char* kPropellerName = "Propeller";
inline constexpr const char* kWheelsName = "Wheels";

struct PlaneSounds {
    eng::ClipRef engine;  // a looping hum (may be null)
};

// The player's plane of a look: flight model, player controls, check point
// handling with the victory plane, boarding (stairs, stair position, boarding
// camera, follow camera), the "Plane" trigger volume the pilot walks into,
// the exhaust and the engine sound.
eng::TemplateRef makePlayerPlane(const PlaneData& plane, const PlaneSounds& sounds, const ContentLibrary& library);
// The plane that takes the player's place after the finish: the look with a
// spinning propeller, no physics and no controls; its animator flies it on
// (straight ahead, gently climbing) unless a landing cart carries it.
eng::TemplateRef makeVictoryPlane(const PlaneLook& look, const ContentLibrary& library);
// An AI opponent, tagged "AIPlane".
eng::TemplateRef makeAiPlane(const PlaneData& plane, const ContentLibrary& library);

// Adds the AI steering to an AI plane's root (called by makeAiPlane).
void addAiSteering(eng::SceneObject& plane);

// The plane's flying parts alone, on `root`: the rigid body with the data's
// mass and drags, the colliders, the wheels, and the flight model with the
// data's tuning (what every player and AI plane template carries; tests fly
// a plane's data through it).
flight::AeroplaneController& addFlightPhysics(eng::SceneObject& root, const PlaneData& plane);
// One propeller per engine of a model, each at its mount and scale
// ("Propeller", "Propeller 2", ...), all drawn with one mesh and material.
// A spin speed above zero turns them (FrameTick, neighbours at slightly
// different rates so their blades never strobe in step); at zero they stand
// with a blade tilted, as a parked engine does.
std::vector<eng::SceneObject*> addPropellers(eng::SceneObject& model, const std::vector<PropellerMount>& mounts,
                                             std::shared_ptr<eng::Mesh> blades,
                                             std::shared_ptr<eng::Material> material, float spinSpeed);
// The player's flight controls with the data's stick range.
flight::AeroplaneUserControl4Axis& addPlayerControls(eng::SceneObject& root, const PlaneData& plane);

}  // namespace content::game
