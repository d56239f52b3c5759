#pragma once
// An animation clip: curves that move placements over time, and named events
// at times (a walking clip's footsteps). Each curve drives one property of
// one object: the animated object itself (path "") or a descendant reached
// by child names ("Stairs/Step1"). Properties are the local position, the
// local rotation (keys in euler degrees, the engine's z, x, y order, so a
// curve can spin a full turn or more) and the local scale.
//
// Between keys a curve is linear or smooth (a cubic through its neighbours,
// flat at the first and last key, so two keys ease in and out). Before the
// first key and after the last a curve holds the end value. A looping clip
// repeats every `length` seconds; a clip that does not loop holds its last
// pose. Pure data plus evaluation; the Animator applies it.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace eng {

enum class CurveProperty { Position, Rotation, Scale };
enum class Interpolation { Linear, Smooth };

struct Keyframe {
    float time = 0.0f;  // seconds
    Vec3 value{0.0f};   // position, euler degrees or scale
};

struct AnimationCurve {
    std::string path{};
    CurveProperty property = CurveProperty::Position;
    Interpolation interpolation = Interpolation::Linear;
    std::vector<Keyframe> keys{};  // ascending time

    // The value at a time in seconds (for rotation: euler degrees).
    Vec3 evaluate(float time) const;
    Quat evaluateRotation(float time) const;
    // The key whose value the curve holds at a time (its only key, the first
    // before it starts, the last once it has ended), or null where it moves
    // between keys or has none.
    const Keyframe* heldKey(float time) const;
};

struct AnimationEvent {
    float time = 0.0f;
    std::string name{};
};

struct AnimationClip {
    std::string name{};
    float length = 1.0f;  // seconds, above 0
    bool loop = false;
    std::vector<AnimationCurve> curves{};
    std::vector<AnimationEvent> events{};  // ascending time

    // A time in the state's own seconds mapped into the clip: wrapped when
    // looping, clamped to 0..length otherwise.
    float localTime(float time) const;
};

using AnimationClipRef = std::shared_ptr<const AnimationClip>;

}  // namespace eng
