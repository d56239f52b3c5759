#pragma once
// The animator controllers of the Test Course content, written as animation
// data (JSON) and shared as immutable assets:
//   pilot      float "Magnitude": Idle -> Walk (> 0.1) -> Run (> 0.65) ->
//              Sprint (> 1.05, the run-up after 2 s of full stick) and back;
//              the walking clips raise "PlayFootStep" events on each foot fall
//              (the pilot controller plays its footstep on them).
//              Curves move the figure's parts (Body, Body/Head, Body/ArmL,
//              Body/ArmR, Body/LegL, Body/LegR), never the root, so the
//              character mover alone places the pilot.
//   boarding   the figure at the stairs: waits while the stairs unfold,
//              climbs (root motion), steps into the cockpit and shrinks away.
//   stairs     bool "Entering": Folded -> Board (unfold, hold while the
//              figure climbs, fold away again).
//   banner     states "Hidden" and "Check Point" (pops the banner in, holds
//              it, shrinks it away, back to Hidden).
//   tutorial   int "Tutorial": one state "Page n" per value 0..7, each
//              popping its page card in.
#include "engine/anim/AnimatorController.h"

namespace content::game {

struct Animations {
    static eng::AnimatorControllerRef pilot();
    static eng::AnimatorControllerRef boarding();
    static eng::AnimatorControllerRef stairs();
    static eng::AnimatorControllerRef checkPointBanner();
    static eng::AnimatorControllerRef tutorial(int pages);

    static constexpr float kBannerSeconds = 1.7f;  // length of the "Check Point" clip
    static constexpr float kBoardingSeconds = 1.6f;
};

}  // namespace content::game
