#pragma once
// An animator controller: the state machines an Animator runs, as data.
// Parameters (int, float, bool, trigger) with defaults; clips; and layers,
// each a state machine of named states (each with an optional clip and a
// speed), a default state and transitions. A transition goes from one state,
// or from any state ("Any State"), to another when all its conditions hold
// and, if it has an exit time, once the state's normalised time has reached
// it; it cross-fades over `duration` seconds (0: a jump). Conditions compare
// a parameter: greater / less than a threshold (int, float), equals /
// notEqual (int), true / false (bool; "true" also fires on a set trigger,
// which the transition then consumes). A transition needs a condition or an
// exit time.
//
// Controllers are shared, immutable assets (AnimatorControllerRef), written
// as JSON in content and read with fromJson:
//
//   { "name": "Stairs",
//     "parameters": [ { "name": "Entering", "type": "bool", "default": false } ],
//     "clips": [ { "name": "Unfold", "length": 1.5, "loop": false,
//                  "curves": [ { "path": "Steps", "property": "rotation",
//                                "interpolation": "smooth",
//                                "keys": [ { "time": 0, "value": [90, 0, 0] },
//                                          { "time": 1.5, "value": [0, 0, 0] } ] } ],
//                  "events": [ { "time": 0.5, "name": "Clunk" } ] } ],
//     "layers": [ { "name": "Base", "defaultState": "Folded",
//                   "states": [ { "name": "Folded" },
//                               { "name": "Unfold", "clip": "Unfold", "speed": 1 } ],
//                   "transitions": [ { "from": "Folded", "to": "Unfold",
//                                      "conditions": [ { "parameter": "Entering", "mode": "true" } ],
//                                      "exitTime": 0.5, "duration": 0.25 } ] } ] }
//
// Property is "position", "rotation" (euler degrees) or "scale";
// interpolation "linear" (default) or "smooth"; a key's value is three
// numbers. Optional: "loop" (false), "speed" (1), "defaultState" (the first
// state), "exitTime" (none), "duration" (0), "threshold" (0),
// "canTransitionToSelf" (false, any-state transitions only), "events".
// Malformed data — bad JSON, a missing or mistyped field, an unknown key,
// parameter, clip, state or mode, a duplicate name, a condition that does not
// fit its parameter's type, keys out of order, a transition with neither a
// condition nor an exit time — throws AnimatorControllerError naming the
// controller and the place ("layers[0].transitions[1].to: no state 'Unfol'").
// Text that is not JSON, numbers beyond a float, nesting deeper than the
// data reader allows and oversized files are refused the same way.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace eng {

class AnimatorControllerError : public std::runtime_error {
public:
    explicit AnimatorControllerError(const std::string& message) : std::runtime_error(message) {}
    AnimatorControllerError(std::string file, std::string place, const std::string& message)
        : std::runtime_error(message), file_(std::move(file)), place_(std::move(place)) {}

    const std::string& file() const { return file_; }    // empty for text given directly
    const std::string& place() const { return place_; }  // "layers[0].states[1].clip", or a line and column

private:
    std::string file_, place_;
};

enum class ParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name{};
    ParameterType type = ParameterType::Float;
    float defaultFloat = 0.0f;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class ConditionMode { Greater, Less, Equals, NotEqual, True, False };

struct AnimatorCondition {
    std::string parameter{};
    ConditionMode mode = ConditionMode::True;
    float threshold = 0.0f;
    int parameterIndex = -1;  // filled in by finish()
};

struct AnimatorState {
    std::string name{};
    std::string clipName{};  // empty: no clip (the state holds still; 1 s counts as its length)
    float speed = 1.0f;
    AnimationClipRef clip{};  // filled in by finish()

    float length() const { return clip ? clip->length : 1.0f; }
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;
    int from = kAnyState;  // state index, or kAnyState
    int to = 0;
    std::vector<AnimatorCondition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1.0f;  // normalised time of the state
    float duration = 0.0f;  // seconds of cross-fade
    bool canTransitionToSelf = false;
};

struct AnimatorLayer {
    std::string name{};
    std::vector<AnimatorState> states{};
    std::vector<AnimatorTransition> transitions{};
    int defaultState = 0;

    int stateIndex(std::string_view stateName) const;  // -1 when absent
};

class AnimatorController;
using AnimatorControllerRef = std::shared_ptr<const AnimatorController>;

class AnimatorController {
public:
    static constexpr std::string_view kAnyState = "Any State";

    std::string name{};
    std::vector<AnimatorParameter> parameters{};
    std::vector<AnimationClipRef> clips{};
    std::vector<AnimatorLayer> layers{};

    // Both read through the safe data reader (engine/data): size, nesting
    // and numbers are bounded, and every failure is an AnimatorControllerError.
    static AnimatorControllerRef fromJson(std::string_view text);
    // A controller file; messages begin with `shownName`.
    static AnimatorControllerRef fromFile(const std::filesystem::path& path, const std::string& shownName);
    // Checks a controller built in code the way fromJson checks data, links
    // states to clips and conditions to parameters, and shares it.
    static AnimatorControllerRef finish(AnimatorController controller);

    int parameterIndex(std::string_view parameterName) const;  // -1 when absent
    AnimationClipRef clip(std::string_view clipName) const;
};

}  // namespace eng
