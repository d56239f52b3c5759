/*
 * Runs a controller's layers as state machines and writes the result to the placements of the
 * object and its descendants. setController prepares the parameters, the binding slots and one run
 * per layer, which the other methods reach by index. Each update advances the playing times, ends
 * finished fades, looks for a transition, raises clip events and finally calls pose. pose samples
 * the playing states into one slot per binding, later layers over earlier ones, and then writes
 * the slots out. With root motion on, layer 0's own position and rotation curves become a movement
 * per step instead.
 */
#include "engine/anim/Animator.h"

#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/math/Rotation.h"

namespace eng {

namespace {
const char* typeWord(ParameterType t) {
    switch (t) {
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Bool: return "bool";
        case ParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Scale is left out, so a scale curve on the object itself is still posed while root motion is on.
bool isRootMotionCurve(const AnimationCurve& c) {
    return c.path.empty() && (c.property == CurveProperty::Position || c.property == CurveProperty::Rotation);
}
}  // namespace

// The name queries return references, so an empty answer needs a string that outlives the call.
const std::string& Animator::emptyName() {
    static const std::string empty;
    return empty;
}

// ---- controller and parameters ----

void Animator::setController(AnimatorControllerRef controller) {
    controller_ = std::move(controller);
    // Everything below is indexed by, or keyed on, the old controller's contents, so it goes even
    // when the new controller is null.
    params_.clear();
    layers_.clear();
    bindings_.clear();
    clipBindings_.clear();
    if (!controller_) return;
    for (const AnimatorParameter& p : controller_->parameters) {
        Param v{p.type};
        v.f = p.defaultFloat;
        v.i = p.defaultInt;
        v.b = p.defaultBool;
        params_.push_back(v);
    }
    // One binding per animated (path, property) across all clips.
    std::map<std::pair<std::string, CurveProperty>, int> index;
    // Curves of different clips that share a path and property share a slot, which lets a fade mix
    // two clips slot by slot. If two clips both turn "Arm", the second finds the first one's index
    // and adds no binding.
    for (const AnimationClipRef& clip : controller_->clips) {
        ClipBindings cb;
        for (std::size_t i = 0; i < clip->curves.size(); ++i) {
            const AnimationCurve& c = clip->curves[i];
            const auto key = std::make_pair(c.path, c.property);
            auto it = index.find(key);
            if (it == index.end()) {
                it = index.emplace(key, static_cast<int>(bindings_.size())).first;
                bindings_.push_back(Binding{c.path, c.property, nullptr, false});
            }
            CurveBinding binding;
            binding.binding = it->second;
            // The end rotations are converted once here; curveRotation returns them while a curve
            // holds, sparing the euler conversion on each pose.
            if (c.property == CurveProperty::Rotation && !c.keys.empty()) {
                binding.firstKey = fromEuler(c.keys.front().value);
                binding.lastKey = fromEuler(c.keys.back().value);
            }
            cb.curves.push_back(binding);
            if (c.path.empty() && c.property == CurveProperty::Position) cb.rootPosition = static_cast<int>(i);
            if (c.path.empty() && c.property == CurveProperty::Rotation) cb.rootRotation = static_cast<int>(i);
        }
        // sample and rootDelta look clips up here with at(), so a clip that a state plays must
        // also be in the controller's clip list.
        clipBindings_.emplace(clip.get(), std::move(cb));
    }
    // All three buffers have one entry per binding, so a fade can walk them with the same index.
    pose_.assign(bindings_.size(), Sample{});
    sampleA_ = sampleB_ = pose_;
    for (const AnimatorLayer& layer : controller_->layers) {
        LayerRun run;
        run.current = enter(layer.defaultState, 0.0f);
        layers_.push_back(run);
    }
}

// Finds a parameter by name and checks its type; `what` only words the log message. On null the
// setters do nothing and the getters return 0 or false. params_ has the controller's parameter
// order, so the controller's index fits both.
const Animator::Param* Animator::param(std::string_view name, ParameterType type, const char* what) const {
    if (!controller_) {
        Log::debug("ANIM: the animator on '{}' has no controller; cannot {} '{}'", object().name(), what, name);
        return nullptr;
    }
    const int i = controller_->parameterIndex(name);
    if (i < 0) {
        Log::debug("ANIM: the animator on '{}' has no parameter '{}'", object().name(), name);
        return nullptr;
    }
    const Param& p = params_[static_cast<std::size_t>(i)];
    if (p.type != type) {
        Log::debug("ANIM: parameter '{}' of the animator on '{}' is a {}, not a {}", name, object().name(),
                   typeWord(p.type), typeWord(type));
        return nullptr;
    }
    return &p;
}

// Reuses the const look-up; casting const away is legal because this object is not const here.
Animator::Param* Animator::param(std::string_view name, ParameterType type, const char* what) {
    return const_cast<Param*>(static_cast<const Animator*>(this)->param(name, type, what));
}

void Animator::setFloat(std::string_view name, float value) {
    if (Param* p = param(name, ParameterType::Float, "set")) p->f = value;
}
float Animator::getFloat(std::string_view name) const {
    const Param* p = param(name, ParameterType::Float, "read");
    return p ? p->f : 0.0f;
}
void Animator::setInteger(std::string_view name, int value) {
    if (Param* p = param(name, ParameterType::Int, "set")) p->i = value;
}
int Animator::getInteger(std::string_view name) const {
    const Param* p = param(name, ParameterType::Int, "read");
    return p ? p->i : 0;
}
void Animator::setBool(std::string_view name, bool value) {
    if (Param* p = param(name, ParameterType::Bool, "set")) p->b = value;
}
bool Animator::getBool(std::string_view name) const {
    const Param* p = param(name, ParameterType::Bool, "read");
    return p && p->b;
}
// A trigger is a bool that stays up until a transition that lists it as a condition is taken, or
// until resetTrigger.
void Animator::setTrigger(std::string_view name) {
    if (Param* p = param(name, ParameterType::Trigger, "set")) p->b = true;
}
void Animator::resetTrigger(std::string_view name) {
    if (Param* p = param(name, ParameterType::Trigger, "reset")) p->b = false;
}
// Asks without logging, and whatever the parameter's type.
bool Animator::hasParameter(std::string_view name) const {
    return controller_ && controller_->parameterIndex(name) >= 0;
}

// ---- state queries and play ----

const AnimatorState* Animator::stateOf(const Playing& p, int layer) const {
    if (!controller_ || p.state < 0) return nullptr;
    return &controller_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(p.state)];
}

const std::string& Animator::currentStateName(int layer) const {
    if (layer < 0 || layer >= layerCount()) return emptyName();
    const AnimatorState* s = stateOf(layers_[static_cast<std::size_t>(layer)].current, layer);
    return s ? s->name : emptyName();
}

bool Animator::isInState(std::string_view stateName, int layer) const {
    return layer >= 0 && layer < layerCount() && currentStateName(layer) == stateName;
}

// Counts whole passes instead of wrapping: 5 s into a state of length 2 gives 2.5, the middle of
// the third pass.
float Animator::normalizedTime(int layer) const {
    if (layer < 0 || layer >= layerCount()) return 0.0f;
    const Playing& p = layers_[static_cast<std::size_t>(layer)].current;
    const AnimatorState* s = stateOf(p, layer);
    return s ? p.time / s->length() : 0.0f;
}

bool Animator::isInTransition(int layer) const {
    return layer >= 0 && layer < layerCount() && layers_[static_cast<std::size_t>(layer)].fading;
}

// run.next keeps its last contents after a fade, so it counts only while the layer is fading.
const std::string& Animator::nextStateName(int layer) const {
    if (!isInTransition(layer)) return emptyName();
    const AnimatorState* s = stateOf(layers_[static_cast<std::size_t>(layer)].next, layer);
    return s ? s->name : emptyName();
}

Animator::Playing Animator::enter(int state, float time) const {
    Playing p;
    p.state = state;
    p.time = time;
    p.startTime = time;
    p.eventsFrom = time - 1e-4f;  // an event at the entry time is raised
    return p;
}

// Switches at once, without a fade. The start is a fraction of the state's length: 0.5 on a state
// of 2 s enters it at 1 s. An unknown layer or state is logged and leaves the current one playing.
void Animator::play(std::string_view stateName, int layer, float normalizedTime) {
    if (!controller_ || layer < 0 || layer >= layerCount()) {
        Log::debug("ANIM: the animator on '{}' has no layer {} to play '{}' on", object().name(), layer, stateName);
        return;
    }
    const AnimatorLayer& l = controller_->layers[static_cast<std::size_t>(layer)];
    const int state = l.stateIndex(stateName);
    if (state < 0) {
        Log::debug("ANIM: the animator on '{}' has no state '{}' on layer {}", object().name(), stateName, layer);
        return;
    }
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    run.current = enter(state, normalizedTime * l.states[static_cast<std::size_t>(state)].length());
    // Drops a running fade too; otherwise its end would copy run.next over the state just entered.
    run.fading = false;
}

// ---- stepping ----

void Animator::onFrameTick() { update(time().deltaTime()); }

// The step already includes the animator's speed, so the two multiply: dt 0.1 at animator speed
// 0.5 and state speed 2 moves the state by 0.1 s.
void Animator::advance(Playing& p, int layer, float step) const {
    if (const AnimatorState* s = stateOf(p, layer)) p.time += step * s->speed;
}

// All conditions must hold, so a transition without conditions passes. A trigger is tested through
// the same b field as a bool.
bool Animator::conditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        const Param& p = params_[static_cast<std::size_t>(c.parameterIndex)];
        const float value = p.type == ParameterType::Float ? p.f : static_cast<float>(p.i);
        bool ok = false;
        switch (c.mode) {
            case ConditionMode::Greater: ok = value > c.threshold; break;
            case ConditionMode::Less: ok = value < c.threshold; break;
            // The threshold is a float, so it is rounded to the nearest integer first: 1.6 matches
            // 2.
            case ConditionMode::Equals: ok = p.i == static_cast<int>(std::lround(c.threshold)); break;
            case ConditionMode::NotEqual: ok = p.i != static_cast<int>(std::lround(c.threshold)); break;
            case ConditionMode::True: ok = p.b; break;
            case ConditionMode::False: ok = !p.b; break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes at most one transition per call: the first any-state one that fires, in list order, and
// failing that the first from the current state. List order is therefore priority.
void Animator::takeTransitions(int layer) {
    LayerRun& run = layers_[static_cast<std::size_t>(layer)];
    const AnimatorLayer& l = controller_->layers[static_cast<std::size_t>(layer)];
    const AnimatorState* current = stateOf(run.current, layer);
    // Not wrapped, so an exit time is a point to have passed: a looping state at 3.2 meets an exit
    // time of 0.9 even though it is early in its pass.
    const float normalized = current ? run.current.time / current->length() : 0.0f;
    const auto fires = [&](const AnimatorTransition& t) {
        return (!t.hasExitTime || normalized >= t.exitTime) && conditionsHold(t);
    };
    const AnimatorTransition* chosen = nullptr;
    for (const AnimatorTransition& t : l.transitions)
        if (t.from == AnimatorTransition::kAnyState && (t.to != run.current.state || t.canTransitionToSelf) && fires(t)) {
            chosen = &t;
            break;
        }
    if (!chosen)
        for (const AnimatorTransition& t : l.transitions)
            if (t.from == run.current.state && fires(t)) {
                chosen = &t;
                break;
            }
    if (!chosen) return;
    // Only the chosen transition's triggers are lowered. Parameters are shared and layers step in
    // order, so a trigger used up by layer 0 is already down when layer 1 looks in the same
    // update.
    for (const AnimatorCondition& c : chosen->conditions) {
        Param& p = params_[static_cast<std::size_t>(c.parameterIndex)];
        if (p.type == ParameterType::Trigger) p.b = false;  // consumed
    }
    if (chosen->duration <= 0.0f) {
        run.current = enter(chosen->to, 0.0f);
        return;
    }
    // The old state stays in run.current and keeps playing beside the new one until update ends
    // the fade.
    run.next = enter(chosen->to, 0.0f);
    run.fading = true;
    run.fadeElapsed = 0.0f;
    run.fadeDuration = chosen->duration;
}

// Raises the events in the window after eventsFrom, up to and including the present time. The
// cursor moves before the early return, so the next window starts where this one ended and an
// event is not raised twice. If time ran backwards the window is empty.
void Animator::raiseEvents(Playing& p, int layer) {
    const AnimatorState* s = stateOf(p, layer);
    const float from = p.eventsFrom;
    p.eventsFrom = p.time;
    if (!s || !s->clip || s->clip->events.empty() || !(p.time > from)) return;
    const AnimationClip& clip = *s->clip;
    std::vector<std::string> due;
    if (clip.loop) {
        const long first = static_cast<long>(std::floor(from / clip.length));
        const long last = static_cast<long>(std::floor(p.time / clip.length));
        // The window may span several passes. With length 1, an event at 0.2 and a step from 0.9
        // to 2.3, cycles 0 to 2 put it at 0.2, 1.2 and 2.2; the last two are raised.
        for (long cycle = first; cycle <= last; ++cycle)
            for (const AnimationEvent& e : clip.events) {
                const float at = e.time + static_cast<float>(cycle) * clip.length;
                if (at > from && at <= p.time) due.push_back(e.name);
            }
    } else {
        // Time runs on past the end of such a clip, so an event placed beyond the length is kept
        // out explicitly.
        for (const AnimationEvent& e : clip.events)
            if (e.time > from && e.time <= p.time && e.time <= clip.length) due.push_back(e.name);
    }
    // Names are gathered first, so a listener that calls play() cannot disturb the scan above.
    for (const std::string& name : due) animationEvent.invoke(name);
}

// Times advance before transitions are looked for, so exit times see the new time. pose comes last
// and shows the states chosen in this step.
void Animator::update(float dt) {
    if (!controller_) return;
    const float step = dt * speed;
    for (int li = 0; li < layerCount(); ++li) {
        LayerRun& run = layers_[static_cast<std::size_t>(li)];
        advance(run.current, li, step);
        if (run.fading) {
            advance(run.next, li, step);
            // Fades run on the animator's speed but not the states' own: at speed 2 a fade of 0.5
            // takes 0.25 s.
            run.fadeElapsed += step;
            if (run.fadeElapsed >= run.fadeDuration) {
                // Copying the whole record carries the event cursor and the last root sample
                // along, so the state goes on without repeated events or a jump.
                run.current = run.next;
                run.fading = false;
            }
        }
        // A layer in a fade takes no new transition until the fade has ended.
        if (!run.fading) takeTransitions(li);
        raiseEvents(run.current, li);
        if (run.fading) raiseEvents(run.next, li);
    }
    pose();
}

// ---- posing ----

void Animator::sample(const Playing& p, int layer, std::vector<Sample>& out, bool skipRoot) const {
    const AnimatorState* s = stateOf(p, layer);
    if (!s || !s->clip) return;
    const AnimationClip& clip = *s->clip;
    const ClipBindings& cb = clipBindings_.at(&clip);
    const float t = clip.localTime(p.time);
    for (std::size_t i = 0; i < clip.curves.size(); ++i) {
        const AnimationCurve& c = clip.curves[i];
        if (skipRoot && isRootMotionCurve(c)) continue;
        Sample& o = out[static_cast<std::size_t>(cb.curves[i].binding)];
        o.set = true;
        if (c.property == CurveProperty::Rotation)
            o.rotation = curveRotation(c, cb.curves[i], t);
        else
            o.value = c.evaluate(t);
    }
}

// Gives the movement since the last sample, in the frame of the rotation at that sample, and
// stores the new sample in p.root. A second call at the same time therefore yields no movement, so
// call it once per playing state and step.
Animator::RootDelta Animator::rootDelta(Playing& p, int layer) const {
    RootDelta d;
    const AnimatorState* s = stateOf(p, layer);
    if (!s || !s->clip) return d;
    const AnimationClip& clip = *s->clip;
    const ClipBindings& cb = clipBindings_.at(&clip);
    if (cb.rootPosition < 0 && cb.rootRotation < 0) return d;
    const auto positionAt = [&](float t) {
        return cb.rootPosition < 0 ? Vec3(0.0f) : clip.curves[static_cast<std::size_t>(cb.rootPosition)].evaluate(t);
    };
    const auto rotationAt = [&](float t) {
        if (cb.rootRotation < 0) return Quat(1.0f, 0.0f, 0.0f, 0.0f);
        const std::size_t i = static_cast<std::size_t>(cb.rootRotation);
        return curveRotation(clip.curves[i], cb.curves[i], t);
    };
    const auto sampleAt = [&](float stateTime) {
        const float t = clip.localTime(stateTime);
        return RootSample{true, positionAt(t), rotationAt(t),
                          clip.loop ? static_cast<long>(std::floor(stateTime / clip.length)) : 0};
    };
    // The first step of a state measures from where it was entered.
    const RootSample before = p.root.valid ? p.root : sampleAt(p.rootFromStart ? p.startTime : p.time);
    const RootSample now = sampleAt(p.time);
    p.root = now;
    const Quat inverseBefore = glm::inverse(before.rotation);
    if (now.cycle > before.cycle) {
        // Past the end of the loop: the rest of the old cycle, then the new
        // one from its start, turned by what the old one turned.
        const Quat turned = inverseBefore * rotationAt(clip.length);
        const Quat inverseStart = glm::inverse(rotationAt(0.0f));
        // positionAt(clip.length) bypasses localTime, which would wrap the length to 0. For a clip
        // of 1 s moving x from 0 to 2 without turning, a step from 0.9 to 1.1 adds 0.2 and 0.2;
        // plain subtraction would give −1.6.
        d.position = rotate(inverseBefore, positionAt(clip.length) - before.position) +
                     rotate(turned, rotate(inverseStart, now.position - positionAt(0.0f)));
        d.rotation = turned * inverseStart * now.rotation;
    } else {
        d.position = rotate(inverseBefore, now.position - before.position);
        d.rotation = inverseBefore * now.rotation;
    }
    return d;
}

// A curve with a single key is held by its front key, so comparing addresses is enough. A curve
// without keys holds nothing and goes through evaluateRotation.
Quat Animator::curveRotation(const AnimationCurve& c, const CurveBinding& cb, float t) {
    const Keyframe* held = c.heldKey(t);
    if (!held) return c.evaluateRotation(t);
    return held == &c.keys.front() ? cb.firstKey : cb.lastKey;
}

// Returns the cached target, or walks the path again when the handle gives null, so an object that
// appears later is still found. An empty path skips the loop and means the animator's own object.
// "Stairs/Step1" is searched as "Stairs" from 0 and "Step1" from 7.
SceneObject* Animator::resolve(Binding& b) {
    if (SceneObject* o = b.target.get()) return o;
    SceneObject* o = &object();
    std::size_t start = 0;
    while (o && start < b.path.size()) {
        const std::size_t slash = b.path.find('/', start);
        const std::string_view part =
            std::string_view(b.path).substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        o = o->findChild(part);
        start = slash == std::string::npos ? b.path.size() : slash + 1;
    }
    if (!o) {
        if (!b.missingLogged)
            Log::debug("ANIM: the animator on '{}' finds no object '{}' to animate", object().name(), b.path);
        // One message per binding; without the flag a missing object would log on each pose.
        b.missingLogged = true;
        return nullptr;
    }
    b.target = o;
    return o;
}

void Animator::pose() {
    // Clearing the flag is enough, since a slot's old value is not read while it is unset.
    for (Sample& s : pose_) s.set = false;
    RootDelta root;
    bool hasRoot = false;
    for (int li = 0; li < layerCount(); ++li) {
        LayerRun& run = layers_[static_cast<std::size_t>(li)];
        const bool rootMotion = applyRootMotion && li == 0;
        if (li == 0 && !applyRootMotion) {
            // Switched on later, root motion measures from that moment.
            run.current.root.valid = run.next.root.valid = false;
            run.current.rootFromStart = run.next.rootFromStart = false;
        }
        if (!run.fading) {
            // Without a fade the layer writes straight over what earlier layers left in the slots
            // it drives.
            sample(run.current, li, pose_, rootMotion);
            if (rootMotion) {
                root = rootDelta(run.current, li);
                hasRoot = true;
            }
            continue;
        }
        for (Sample& s : sampleA_) s.set = false;
        for (Sample& s : sampleB_) s.set = false;
        sample(run.current, li, sampleA_, rootMotion);
        sample(run.next, li, sampleB_, rootMotion);
        // The share of the incoming state: 0.1 s into a fade of 0.4 s gives 0.25.
        const float w = run.fadeDuration > 0.0f ? std::min(1.0f, run.fadeElapsed / run.fadeDuration) : 1.0f;
        for (std::size_t i = 0; i < pose_.size(); ++i) {
            const Sample& a = sampleA_[i];
            const Sample& b = sampleB_[i];
            if (!a.set && !b.set) continue;
            Sample& o = pose_[i];
            o.set = true;
            if (a.set && b.set) {
                o.value = a.value + (b.value - a.value) * w;
                o.rotation = slerp(a.rotation, b.rotation, w);
            } else {
                // A slot that only one of the two states drives takes that state's value in full,
                // with no blend towards the other.
                o = a.set ? a : b;
            }
        }
        if (rootMotion) {
            // Both deltas are taken whatever the weight, because each call also moves that state's
            // stored sample on. At weight 0.25, steps of 0.4 and 0.8 blend to 0.5.
            const RootDelta da = rootDelta(run.current, li), db = rootDelta(run.next, li);
            root.position = da.position + (db.position - da.position) * w;
            root.rotation = slerp(da.rotation, db.rotation, w);
            hasRoot = true;
        }
    }
    for (std::size_t i = 0; i < pose_.size(); ++i) {
        // Properties that no playing clip drives keep whatever value their placement has.
        if (!pose_[i].set) continue;
        SceneObject* target = resolve(bindings_[i]);
        if (!target) continue;
        Placement& pl = target->placement();
        switch (bindings_[i].property) {
            case CurveProperty::Position: pl.setLocalPosition(pose_[i].value); break;
            case CurveProperty::Rotation: pl.setLocalRotation(pose_[i].rotation); break;
            case CurveProperty::Scale: pl.setLocalScale(pose_[i].value); break;
        }
    }
    if (hasRoot) {
        Placement& pl = placement();
        // The movement is added to the present placement, so changes made elsewhere survive.
        // Position goes first: the delta is in the frame from before this step's turn, and
        // rotating first would send it along the new heading.
        pl.setLocalPosition(pl.localPosition() + rotate(pl.localRotation(), root.position));
        pl.setLocalRotation(pl.localRotation() * root.rotation);
    }
}

}  // namespace eng
