#pragma once
// The pilot on foot, the pilot figure of the boarding sequence, and the
// bound object spawned with the pilot.
//
// The pilot (tag "Player") is a figure about 1.3 tall built from parts under
// a "Body" object at the hips (Head, ArmL, ArmR, LegL, LegR pivot at the
// neck, shoulders and hips, so the animator swings them). Its root, at the
// feet, carries the character mover (capsule radius 0.28, height 1.3), the
// animator whose float "Magnitude" picks idle, walk, run and the run-up
// sprint, the pilot controller (walking speed 6, ground check 0.25 above the
// feet; it plays the footstep sound on the walking clips' events). A child "Pilot Camera" is the free-look orbit camera that follows
// the pilot (priority 10: the pilot-phase view); it goes away with the pilot
// when the pilot boards.
//
// The bound keeps the pilot on the apron: invisible walls around a
// rectangle given relative to the pilot's spawn point, marked by bollards.
// The level controller switches it off when the plane becomes active.
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/ObjectTemplate.h"
#include "engine/math/Types.h"

namespace eng {
class SceneObject;
}

namespace content::game {

inline constexpr const char* kPilotCameraName = "Pilot Camera";

struct PilotSettings {
    static constexpr int kWalkSpeed = 6;
    static constexpr float kMoverRadius = 0.28f;
    static constexpr float kMoverHeight = 1.3f;
    static constexpr float kGroundCheckHeight = 0.25f;
};

// The pilot figure used for boarding (no mover, no controls), standing
// still in the pilot controller's idle state.
eng::TemplateRef makeBoardingPilot(eng::AnimatorControllerRef pilotController);
eng::TemplateRef makePilot(const eng::TemplateRef& boardingFigure, eng::ClipRef footstep, eng::AnimatorControllerRef pilotController);
// Walls round the rectangle [min.x, max.x] x [min.y, max.y] (x and z
// relative to the spawn point), `height` tall.
eng::TemplateRef makePilotBound(eng::Vec2 min, eng::Vec2 max, float height = 3.0f);

// Adds the drag-to-look input of the free-look camera on the pilot camera's
// object. The look-drag component of the camera controls comes with the
// camera controls; until then drags on the look area reach the tutorial only.
void addFreeLookInput(eng::SceneObject& pilotCamera);

}  // namespace content::game
