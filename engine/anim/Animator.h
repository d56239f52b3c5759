#pragma once
// The animator: runs an AnimatorController's state machines on its object
// and poses the object and its descendants from the clips of the states.
//
// Parameters: set and read by name (setFloat / setInteger / setBool /
// setTrigger); a name the controller does not declare, or one of another
// type, logs "ANIM: ..." and changes nothing (reads give 0 / false).
// Assigning a controller (setController) resets every parameter to its
// default and every layer to its default state at time 0.
//
// Each frame tick (scaled time × speed): every layer advances its state (and
// the state it cross-fades to), finishes a cross-fade that has run its
// duration, then — when not cross-fading — takes the first transition whose
// conditions hold and whose exit time has passed, any-state transitions
// first, then the current state's, in their order; at most one per layer
// per frame. A 0 s transition switches at once and the new state is posed in
// the same frame. Then the clips pose the objects: later layers override
// earlier ones; during a cross-fade the two states blend by elapsed ÷
// duration (a property only one of them animates takes that one's value).
// Clip events passed in the frame are raised on `animationEvent` with their
// names, for the current state and a state being faded to.
//
// play(state, layer, normalizedTime) jumps to a state at once (no
// cross-fade), from the given point of its clip (0: its start).
//
// Root motion: with applyRootMotion, the base layer's position and rotation
// curves of the animated object itself (path "") do not set its pose;
// their change each frame is applied to it instead, in its own frame, so
// the object travels with the animation and stays where it ended (a figure
// climbing stairs). Without it those curves set the local pose like any
// other. Scale curves and descendants' curves are always set.
//
// A curve whose object cannot be found under the animator logs once and is
// skipped. Limits: layers always override fully (no weights or masks); a
// looping state's exit time counts on its total normalised time, not per
// loop; root motion skips full loops passed within a single frame.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace eng {

class SceneObject;

class Animator : public Component {
public:
    bool applyRootMotion = false;
    float speed = 1.0f;
    Event<const std::string&> animationEvent;

    void setController(AnimatorControllerRef controller);
    const AnimatorControllerRef& controller() const { return controller_; }

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool hasParameter(std::string_view name) const;

    int layerCount() const { return static_cast<int>(layers_.size()); }
    // "" without a controller or for a layer that does not exist.
    const std::string& currentStateName(int layer = 0) const;
    bool isInState(std::string_view stateName, int layer = 0) const;
    // Seconds in the state over the length of its clip (1.5: half way through its second loop).
    float normalizedTime(int layer = 0) const;
    bool isInTransition(int layer = 0) const;
    const std::string& nextStateName(int layer = 0) const;  // "" when not cross-fading

    void play(std::string_view stateName, int layer = 0, float normalizedTime = 0.0f);

    // Steps the state machines by dt seconds and poses the objects; the
    // frame tick calls it with the frame's scaled time.
    void update(float dt);
    void onFrameTick() override;

private:
    struct Param {
        ParameterType type;
        float f = 0.0f;
        int i = 0;
        bool b = false;
    };
    struct RootSample {
        bool valid = false;
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        long cycle = 0;
    };
    struct Playing {
        int state = -1;
        float time = 0.0f;        // seconds in the state
        float startTime = 0.0f;   // the state time it was entered at
        float eventsFrom = 0.0f;  // state time up to which events have been raised
        RootSample root;
        bool rootFromStart = true;  // root motion of the first step counts from the entry
    };
    struct LayerRun {
        Playing current;
        Playing next;
        bool fading = false;
        float fadeElapsed = 0.0f;
        float fadeDuration = 0.0f;
    };
    struct Binding {
        std::string path;
        CurveProperty property;
        Handle<SceneObject> target;
        bool missingLogged = false;
    };
    struct Sample {
        bool set = false;
        Vec3 value{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct CurveBinding {
        int binding = -1;  // index in bindings_
        // A rotation curve's first and last keys turned into quaternions
        // once: most frames a clip holds one of them (it has ended, or has a
        // single key), and turning Euler angles costs three sines and
        // cosines. Clips never change once shared (AnimationClipRef points
        // to const), so these stay valid as long as the controller does.
        Quat firstKey{1.0f, 0.0f, 0.0f, 0.0f};
        Quat lastKey{1.0f, 0.0f, 0.0f, 0.0f};
    };
    struct ClipBindings {
        std::vector<CurveBinding> curves;  // one per curve of the clip
        int rootPosition = -1;          // index of the root position curve, or -1
        int rootRotation = -1;
    };
    struct RootDelta {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };

    Param* param(std::string_view name, ParameterType type, const char* what);
    const Param* param(std::string_view name, ParameterType type, const char* what) const;
    Playing enter(int state, float time) const;
    const AnimatorState* stateOf(const Playing& p, int layer) const;
    void advance(Playing& p, int layer, float step) const;
    bool conditionsHold(const AnimatorTransition& t) const;
    void takeTransitions(int layer);
    void raiseEvents(Playing& p, int layer);
    void sample(const Playing& p, int layer, std::vector<Sample>& out, bool skipRoot) const;
    RootDelta rootDelta(Playing& p, int layer) const;
    static Quat curveRotation(const AnimationCurve& c, const CurveBinding& cb, float t);
    void pose();
    SceneObject* resolve(Binding& b);
    static const std::string& emptyName();

    AnimatorControllerRef controller_;
    std::vector<Param> params_;
    std::vector<LayerRun> layers_;
    std::vector<Binding> bindings_;
    std::unordered_map<const AnimationClip*, ClipBindings> clipBindings_;
    std::vector<Sample> pose_, sampleA_, sampleB_;
};

}  // namespace eng
