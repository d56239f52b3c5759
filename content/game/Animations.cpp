/*
 * Supplies animator controllers as JSON text that eng::AnimatorController::fromJson parses. Four
 * are fixed texts, and the tutorial's is put together for a given number of pages. Each call
 * parses its text again, as nothing is cached here. The texts meet the rest of the program only
 * through strings: curve paths must match the names of the animated objects, and parameters,
 * states and events must match what the game code sets, plays or listens for. The compiler checks
 * none of these, so a rename has to be made on both sides.
 */
#include "content/game/Animations.h"

#include <string>

namespace content::game {

namespace {

// The gaits share one pattern. Looping curves end on the value they start with, so the wrap shows
// no jump. Each arm swings against the leg on its own side, and the body is lowest when the legs
// are furthest apart. Single-key curves are there to hold a part still: Idle pins the legs and the
// body's lean to 0, which clears what a faster gait left behind. The head hangs under the body and
// takes back part of its lean: Run pitches the body 11 and the head -6, leaving 5. Footstep events
// lie half a cycle apart, as in Walk at 0.05 and 0.5 of 0.9 seconds, so a new clip length means
// moving keys and events too.
constexpr const char* kPilot = R"({
  "name": "Pilot",
  "parameters": [ { "name": "Magnitude", "type": "float", "default": 0 } ],
  "clips": [
    { "name": "Idle", "length": 2.4, "loop": true, "curves": [
      { "path": "Body", "property": "position", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [0, 0.62, 0] }, { "time": 1.2, "value": [0, 0.632, 0] }, { "time": 2.4, "value": [0, 0.62, 0] } ] },
      { "path": "Body/ArmL", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [2, 0, -5] }, { "time": 1.2, "value": [-2, 0, -8] }, { "time": 2.4, "value": [2, 0, -5] } ] },
      { "path": "Body/ArmR", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [2, 0, 5] }, { "time": 1.2, "value": [-2, 0, 8] }, { "time": 2.4, "value": [2, 0, 5] } ] },
      { "path": "Body/Head", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [0, -6, 0] }, { "time": 1.2, "value": [2, 6, 0] }, { "time": 2.4, "value": [0, -6, 0] } ] },
      { "path": "Body/LegL", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] } ] },
      { "path": "Body/LegR", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] } ] },
      { "path": "Body", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] } ] } ] },
    { "name": "Walk", "length": 0.9, "loop": true, "curves": [
      { "path": "Body", "property": "position", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [0, 0.615, 0] }, { "time": 0.225, "value": [0, 0.64, 0] }, { "time": 0.45, "value": [0, 0.615, 0] },
                  { "time": 0.675, "value": [0, 0.64, 0] }, { "time": 0.9, "value": [0, 0.615, 0] } ] },
      { "path": "Body", "property": "rotation", "keys": [ { "time": 0, "value": [4, 0, 0] } ] },
      { "path": "Body/LegL", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [-26, 0, 0] }, { "time": 0.45, "value": [26, 0, 0] }, { "time": 0.9, "value": [-26, 0, 0] } ] },
      { "path": "Body/LegR", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [26, 0, 0] }, { "time": 0.45, "value": [-26, 0, 0] }, { "time": 0.9, "value": [26, 0, 0] } ] },
      { "path": "Body/ArmL", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [22, 0, -6] }, { "time": 0.45, "value": [-22, 0, -6] }, { "time": 0.9, "value": [22, 0, -6] } ] },
      { "path": "Body/ArmR", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [-22, 0, 6] }, { "time": 0.45, "value": [22, 0, 6] }, { "time": 0.9, "value": [-22, 0, 6] } ] },
      { "path": "Body/Head", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] } ] } ],
      "events": [ { "time": 0.05, "name": "PlayFootStep" }, { "time": 0.5, "name": "PlayFootStep" } ] },
    { "name": "Run", "length": 0.62, "loop": true, "curves": [
      { "path": "Body", "property": "position", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [0, 0.6, 0] }, { "time": 0.155, "value": [0, 0.66, 0] }, { "time": 0.31, "value": [0, 0.6, 0] },
                  { "time": 0.465, "value": [0, 0.66, 0] }, { "time": 0.62, "value": [0, 0.6, 0] } ] },
      { "path": "Body", "property": "rotation", "keys": [ { "time": 0, "value": [11, 0, 0] } ] },
      { "path": "Body/LegL", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [-44, 0, 0] }, { "time": 0.31, "value": [40, 0, 0] }, { "time": 0.62, "value": [-44, 0, 0] } ] },
      { "path": "Body/LegR", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [40, 0, 0] }, { "time": 0.31, "value": [-44, 0, 0] }, { "time": 0.62, "value": [40, 0, 0] } ] },
      { "path": "Body/ArmL", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [40, 0, -8] }, { "time": 0.31, "value": [-40, 0, -8] }, { "time": 0.62, "value": [40, 0, -8] } ] },
      { "path": "Body/ArmR", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [-40, 0, 8] }, { "time": 0.31, "value": [40, 0, 8] }, { "time": 0.62, "value": [-40, 0, 8] } ] },
      { "path": "Body/Head", "property": "rotation", "keys": [ { "time": 0, "value": [-6, 0, 0] } ] } ],
      "events": [ { "time": 0.03, "name": "PlayFootStep" }, { "time": 0.34, "name": "PlayFootStep" } ] },
    { "name": "Sprint", "length": 0.5, "loop": true, "curves": [
      { "path": "Body", "property": "position", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [0, 0.59, 0] }, { "time": 0.125, "value": [0, 0.67, 0] }, { "time": 0.25, "value": [0, 0.59, 0] },
                  { "time": 0.375, "value": [0, 0.67, 0] }, { "time": 0.5, "value": [0, 0.59, 0] } ] },
      { "path": "Body", "property": "rotation", "keys": [ { "time": 0, "value": [18, 0, 0] } ] },
      { "path": "Body/LegL", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [-55, 0, 0] }, { "time": 0.25, "value": [48, 0, 0] }, { "time": 0.5, "value": [-55, 0, 0] } ] },
      { "path": "Body/LegR", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [48, 0, 0] }, { "time": 0.25, "value": [-55, 0, 0] }, { "time": 0.5, "value": [48, 0, 0] } ] },
      { "path": "Body/ArmL", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [52, 0, -10] }, { "time": 0.25, "value": [-48, 0, -10] }, { "time": 0.5, "value": [52, 0, -10] } ] },
      { "path": "Body/ArmR", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [-48, 0, 10] }, { "time": 0.25, "value": [52, 0, 10] }, { "time": 0.5, "value": [-48, 0, 10] } ] },
      { "path": "Body/Head", "property": "rotation", "keys": [ { "time": 0, "value": [-12, 0, 0] } ] } ],
      "events": [ { "time": 0.02, "name": "PlayFootStep" }, { "time": 0.27, "name": "PlayFootStep" } ] } ],
  "layers": [ { "name": "Base", "defaultState": "Idle",
    "states": [ { "name": "Idle", "clip": "Idle" }, { "name": "Walk", "clip": "Walk" },
                { "name": "Run", "clip": "Run" }, { "name": "Sprint", "clip": "Sprint" } ],
    "transitions": [
      { "from": "Idle", "to": "Walk", "conditions": [ { "parameter": "Magnitude", "mode": "greater", "threshold": 0.1 } ], "duration": 0.15 },
      { "from": "Walk", "to": "Idle", "conditions": [ { "parameter": "Magnitude", "mode": "less", "threshold": 0.1 } ], "duration": 0.2 },
      { "from": "Walk", "to": "Run", "conditions": [ { "parameter": "Magnitude", "mode": "greater", "threshold": 0.65 } ], "duration": 0.2 },
      { "from": "Run", "to": "Walk", "conditions": [ { "parameter": "Magnitude", "mode": "less", "threshold": 0.65 } ], "duration": 0.2 },
      { "from": "Run", "to": "Sprint", "conditions": [ { "parameter": "Magnitude", "mode": "greater", "threshold": 1.05 } ], "duration": 0.3 },
      { "from": "Sprint", "to": "Run", "conditions": [ { "parameter": "Magnitude", "mode": "less", "threshold": 1.05 } ], "duration": 0.3 } ] } ]
})";

// Root motion carries the figure: it waits at the foot of the stairs while
// they unfold, climbs 1.22 up and 0.72 toward the fuselage, steps 0.85 to
// its left (the cockpit, toward the nose) and shrinks into it.
constexpr const char* kBoarding = R"({
  "name": "Boarding",
  "parameters": [],
  "clips": [
    { "name": "Climb", "length": 1.6, "loop": false, "curves": [
      { "path": "", "property": "position", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.35, "value": [0, 0, 0] }, { "time": 1.25, "value": [0, 1.22, 0.72] },
                  { "time": 1.55, "value": [-0.85, 1.32, 0.85] } ] },
      { "path": "", "property": "scale", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [1, 1, 1] }, { "time": 1.3, "value": [1, 1, 1] }, { "time": 1.6, "value": [0.001, 0.001, 0.001] } ] },
      { "path": "Body", "property": "position", "keys": [ { "time": 0, "value": [0, 0.62, 0] } ] },
      { "path": "Body", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.35, "value": [8, 0, 0] } ] },
      { "path": "Body/ArmL", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [0, 0, -5] }, { "time": 0.35, "value": [-150, 0, -5] }, { "time": 0.6, "value": [-115, 0, -5] },
                  { "time": 0.85, "value": [-150, 0, -5] }, { "time": 1.1, "value": [-115, 0, -5] }, { "time": 1.3, "value": [-40, 0, -5] } ] },
      { "path": "Body/ArmR", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [0, 0, 5] }, { "time": 0.35, "value": [-115, 0, 5] }, { "time": 0.6, "value": [-150, 0, 5] },
                  { "time": 0.85, "value": [-115, 0, 5] }, { "time": 1.1, "value": [-150, 0, 5] }, { "time": 1.3, "value": [-40, 0, 5] } ] },
      { "path": "Body/LegL", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0.35, "value": [0, 0, 0] }, { "time": 0.6, "value": [-45, 0, 0] }, { "time": 0.85, "value": [0, 0, 0] },
                  { "time": 1.1, "value": [-45, 0, 0] }, { "time": 1.3, "value": [0, 0, 0] } ] },
      { "path": "Body/LegR", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0.35, "value": [-45, 0, 0] }, { "time": 0.6, "value": [0, 0, 0] }, { "time": 0.85, "value": [-45, 0, 0] },
                  { "time": 1.1, "value": [0, 0, 0] }, { "time": 1.3, "value": [0, 0, 0] } ] } ] } ],
  "layers": [ { "name": "Base", "defaultState": "Climb", "states": [ { "name": "Climb", "clip": "Climb" } ], "transitions": [] } ]
})";

// Board starts and ends on exactly the pose that Folded holds, a tilt of -4 and a height of 0.08,
// so neither entering the state nor finishing it makes the stairs jump. In between they swing to
// -35 at full height within 0.35 seconds, stay there until 1.5 and fold up by 2.1. No transition
// leads out of Board: clearing Entering does not bring Folded back, and the animator remains in
// Board after the clip has run. Playing the stairs a second time takes more than setting the
// parameter again.
constexpr const char* kStairs = R"({
  "name": "Stairs",
  "parameters": [ { "name": "Entering", "type": "bool", "default": false } ],
  "clips": [
    { "name": "Folded", "length": 1, "loop": false, "curves": [
      { "path": "", "property": "rotation", "keys": [ { "time": 0, "value": [0, 0, -4] } ] },
      { "path": "", "property": "scale", "keys": [ { "time": 0, "value": [1, 0.08, 1] } ] } ] },
    { "name": "Board", "length": 2.1, "loop": false, "curves": [
      { "path": "", "property": "rotation", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [0, 0, -4] }, { "time": 0.35, "value": [0, 0, -35] }, { "time": 1.5, "value": [0, 0, -35] },
                  { "time": 2.1, "value": [0, 0, -4] } ] },
      { "path": "", "property": "scale", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [1, 0.08, 1] }, { "time": 0.35, "value": [1, 1, 1] }, { "time": 1.5, "value": [1, 1, 1] },
                  { "time": 2.1, "value": [1, 0.08, 1] } ] } ] } ],
  "layers": [ { "name": "Base", "defaultState": "Folded",
    "states": [ { "name": "Folded", "clip": "Folded" }, { "name": "Board", "clip": "Board" } ],
    "transitions": [ { "from": "Folded", "to": "Board", "conditions": [ { "parameter": "Entering", "mode": "true" } ] } ] } ]
})";

// No transition leads into the Check Point state and there are no parameters, so the banner
// appears only when code plays that state by its name; the clip behind it is called Pop. It grows
// past full size to 1.18 at 0.16 seconds, settles at 1 by 0.3, holds until 1.35, then drifts up
// and shrinks away by 1.7. Its last scale equals Hidden's, zero in x and y, which also covers the
// position's jump from 60 back to 0 on the way to Hidden.
constexpr const char* kBanner = R"({
  "name": "Check Point Banner",
  "parameters": [],
  "clips": [
    { "name": "Hidden", "length": 1, "loop": false, "curves": [
      { "path": "", "property": "scale", "keys": [ { "time": 0, "value": [0, 0, 1] } ] },
      { "path": "", "property": "position", "keys": [ { "time": 0, "value": [0, 0, 0] } ] } ] },
    { "name": "Pop", "length": 1.7, "loop": false, "curves": [
      { "path": "", "property": "scale", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [0.2, 0.2, 1] }, { "time": 0.16, "value": [1.18, 1.18, 1] }, { "time": 0.3, "value": [1, 1, 1] },
                  { "time": 1.35, "value": [1, 1, 1] }, { "time": 1.7, "value": [0, 0, 1] } ] },
      { "path": "", "property": "position", "interpolation": "smooth",
        "keys": [ { "time": 0, "value": [0, -40, 0] }, { "time": 0.3, "value": [0, 0, 0] }, { "time": 1.35, "value": [0, 0, 0] },
                  { "time": 1.7, "value": [0, 60, 0] } ] } ] } ],
  "layers": [ { "name": "Base", "defaultState": "Hidden",
    "states": [ { "name": "Hidden", "clip": "Hidden" }, { "name": "Check Point", "clip": "Pop" } ],
    "transitions": [ { "from": "Check Point", "to": "Hidden", "exitTime": 1.0 } ] } ]
})";

}  // namespace

// The game drives this through Magnitude alone: Walk above 0.1, Run above 0.65, Sprint above 1.05.
// Transitions join neighbouring gaits only, so a jump from 0 to 1.2 still passes through Walk and
// Run before Sprint, and a sudden stop passes back through them. A value exactly on a threshold is
// neither greater nor less, so the current gait stays: at 0.65 a walker keeps walking and a runner
// keeps running.
eng::AnimatorControllerRef Animations::pilot() { return eng::AnimatorController::fromJson(kPilot); }
eng::AnimatorControllerRef Animations::boarding() { return eng::AnimatorController::fromJson(kBoarding); }
// Stays folded until Entering becomes true; set it at the moment the boarding figure starts, since
// the two clips share one time line.
eng::AnimatorControllerRef Animations::stairs() { return eng::AnimatorController::fromJson(kStairs); }
// Starts out invisible, at zero width and height.
eng::AnimatorControllerRef Animations::checkPointBanner() { return eng::AnimatorController::fromJson(kBanner); }

// Needs at least one page: the default state is always "Page 0", which exists only if the loop
// below runs. The animated object must have children named "Page 0", "Page 1" and so on, since the
// curves find them by path.
eng::AnimatorControllerRef Animations::tutorial(int pages) {
    // Every page: its card pops in (the page object's scale, which UiMotion
    // on the page copies onto the card), reached from any state when
    // "Tutorial" equals its number.
    std::string clips, states, transitions;
    // The three lists grow in step, so that number n links them: for page 2, the value 2 leads to
    // state "Page 2", which plays clip "Pop 2", which scales the object "Page 2".
    for (int i = 0; i < pages; ++i) {
        const std::string n = std::to_string(i);
        // JSON allows no comma after the last element, so each element but the first brings its
        // own in front.
        const std::string sep = i == 0 ? "" : ",";
        // The card overshoots to 1.06 before it settles at 1. A clip touches its own page's scale
        // and nothing else; hiding the other pages is not done by these clips.
        clips += sep + R"({ "name": "Pop )" + n + R"(", "length": 0.3, "loop": false, "curves": [
          { "path": "Page )" + n + R"(", "property": "scale", "interpolation": "smooth",
            "keys": [ { "time": 0, "value": [0.8, 0.8, 1] }, { "time": 0.16, "value": [1.06, 1.06, 1] }, { "time": 0.3, "value": [1, 1, 1] } ] } ] })";
        states += sep + R"({ "name": "Page )" + n + R"(", "clip": "Pop )" + n + R"(" })";
        // Starting from any state lets the tutorial go from page 3 straight back to page 1, with
        // one transition per page in place of one per pair: 5 for five pages, not 20. A number
        // that has no page, such as -1, meets no condition and leaves the current state as it is.
        transitions += sep + R"({ "from": "Any State", "to": "Page )" + n +
                       R"(", "conditions": [ { "parameter": "Tutorial", "mode": "equals", "threshold": )" + n + " } ] }";
    }
    // The parameter's default of 0 agrees with the default state "Page 0", so the first page pops
    // in before any code sets the number. Only numbers are inserted into the text, so nothing
    // needs escaping.
    const std::string json = R"({ "name": "Tutorial", "parameters": [ { "name": "Tutorial", "type": "int", "default": 0 } ],
      "clips": [ )" + clips + R"( ], "layers": [ { "name": "Base", "defaultState": "Page 0", "states": [ )" + states +
                             R"( ], "transitions": [ )" + transitions + " ] } ] }";
    return eng::AnimatorController::fromJson(json);
}

}  // namespace content::game
