/*
 * Turns a JSON description of an animator controller into a checked, shared, read-only
 * AnimatorController. The text or file is first parsed into a DataDocument, then Reader walks the
 * JSON and builds plain structures, refusing unknown keys and wrong types, and finish checks what
 * spans several entries and links the parts. States leave Reader with the name of their clip and
 * conditions with the name of their parameter; finish replaces these by a clip reference and a
 * parameter index, so a controller is complete only after finish. A fault at any stage throws
 * AnimatorControllerError with the place, and no half-built controller is returned.
 */
#include "engine/anim/AnimatorController.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>

#include "engine/data/DataDocument.h"

namespace eng {

namespace {

using nlohmann::json;

// The place goes into the error twice, as its own field and inside the message. With file
// "hero.json", controller "Hero", place "clips[0].length" and the text "must be a number", the
// message reads "hero.json: animator controller 'Hero': clips[0].length: must be a number"; an
// empty file or place drops out together with its colon.
[[noreturn]] void fail(const std::string& file, const std::string& controller, const std::string& where, const std::string& what) {
    throw AnimatorControllerError(file, where, (file.empty() ? "" : file + ": ") + "animator controller '" + controller + "': " +
                                                   (where.empty() ? "" : where + ": ") + what);
}

// For finish, which is handed a controller but not its source: the file stays empty and the
// message starts with the controller.
[[noreturn]] void fail(const std::string& controller, const std::string& where, const std::string& what) {
    fail("", controller, where, what);
}

const char* typeName(ParameterType t) {
    switch (t) {
        case ParameterType::Float: return "float";
        case ParameterType::Int: return "int";
        case ParameterType::Bool: return "bool";
        case ParameterType::Trigger: return "trigger";
    }
    // Reached only by a value that is none of the four cases; the switch has no default of its
    // own.
    return "?";
}

// Reads one JSON document into a controller, naming the place of each fault.
class Reader {
public:
    // The file name serves error messages only and may be empty, as it is for text that did not
    // come from a file.
    explicit Reader(std::string file) : file_(std::move(file)) {}

    // Builds the controller from the top-level object. The result is not yet usable: clip and
    // parameter names are still unlinked, and rules such as rising key times are left to finish.
    AnimatorController read(const json& root) {
        if (!root.is_object()) fail("", "the document is not a JSON object");
        // Picked up leniently before any other check, so that even an unknown-key error can say
        // which controller it is about. A missing or non-string name is passed over here and
        // reported by the strict read further down.
        if (root.contains("name") && root["name"].is_string()) name_ = root["name"].get<std::string>();
        allowOnly(root, "", {"name", "parameters", "clips", "layers"});
        AnimatorController c;
        c.name = text(root, "", "name");
        if (c.name.empty()) fail("name", "must not be empty");
        for (const auto& [i, p] : items(root, "", "parameters", false)) c.parameters.push_back(parameter(*p, at("parameters", i)));
        for (const auto& [i, clip] : items(root, "", "clips", false))
            c.clips.push_back(std::make_shared<const AnimationClip>(readClip(*clip, at("clips", i))));
        // Only the layers key is required. An empty list gets through this loop and is refused by
        // finish.
        for (const auto& [i, layer] : items(root, "", "layers", true)) c.layers.push_back(readLayer(*layer, at("layers", i)));
        return c;
    }

private:
    [[noreturn]] void fail(const std::string& where, const std::string& what) const { eng::fail(file_, name_, where, what); }

    static std::string at(const std::string& list, std::size_t i) { return list + "[" + std::to_string(i) + "]"; }
    // Builds the dotted places used in errors: "layers[0]" and "states[2]" give
    // "layers[0].states[2]", while an empty place, the document's top level, gives the key alone.
    static std::string join(const std::string& where, const std::string& key) {
        return where.empty() ? key : where + "." + key;
    }

    // Refuses misspelt keys, which would otherwise pass unnoticed wherever a key is optional and
    // has a fallback. It also proves that the value is an object, so the readers call it before
    // they look up any key.
    void allowOnly(const json& o, const std::string& where, std::initializer_list<std::string_view> keys) const {
        if (!o.is_object()) fail(where, "must be an object");
        for (const auto& [key, value] : o.items()) {
            bool known = false;
            for (std::string_view k : keys) known |= key == k;
            if (!known) fail(join(where, key), "unknown key");
        }
    }

    // The check must come before the lookup: indexing a const JSON object with a key it does not
    // have is undefined behaviour in nlohmann::json, not an exception.
    const json& field(const json& o, const std::string& where, const char* key) const {
        if (!o.contains(key)) fail(join(where, key), "missing");
        return o[key];
    }

    std::string text(const json& o, const std::string& where, const char* key) const {
        const json& v = field(o, where, key);
        if (!v.is_string()) fail(join(where, key), "must be a string");
        return v.get<std::string>();
    }

    // The fallback stands in only for an absent key. A key that is present with a wrong type, null
    // included, is an error.
    float number(const json& o, const std::string& where, const char* key, float fallback, bool required = false) const {
        if (!o.contains(key)) {
            if (required) fail(join(where, key), "missing");
            return fallback;
        }
        return toFloat(o[key], join(where, key));
    }

    float toFloat(const json& v, const std::string& where) const {
        if (!v.is_number()) fail(where, "must be a number");
        const double d = v.get<double>();
        // Written as a negated comparison so that NaN fails too. The range is tested on the
        // double, before narrowing: 1e39 fits a double but lies above FLT_MAX, about 3.4e38, and
        // is refused here.
        if (!(std::fabs(d) <= FLT_MAX)) fail(where, "the number is out of range");
        return static_cast<float>(d);
    }

    bool flag(const json& o, const std::string& where, const char* key, bool fallback) const {
        if (!o.contains(key)) return fallback;
        const json& v = o[key];
        if (!v.is_boolean()) fail(join(where, key), "must be true or false");
        return v.get<bool>();
    }

    Vec3 vec3(const json& v, const std::string& where) const {
        // The order matters: the elements are indexed only once the value is known to be an array
        // of exactly three. The range of each number is then checked by toFloat.
        if (!v.is_array() || v.size() != 3 || !v[0].is_number() || !v[1].is_number() || !v[2].is_number())
            fail(where, "must be three numbers");
        return Vec3(toFloat(v[0], where), toFloat(v[1], where), toFloat(v[2], where));
    }

    // The elements by reference: copying a subtree per element would copy
    // (and recurse through) everything below it.
    std::vector<std::pair<std::size_t, const json*>> items(const json& o, const std::string& where, const char* key,
                                                           bool required) const {
        // Each entry pairs the index, needed for the place in an error, with a pointer into the
        // document. The pointers hold only while that document lives, so callers must copy what
        // they keep.
        std::vector<std::pair<std::size_t, const json*>> out;
        if (!o.contains(key)) {
            if (required) fail(join(where, key), "missing");
            return out;
        }
        const json& v = o[key];
        if (!v.is_array()) fail(join(where, key), "must be a list");
        for (std::size_t i = 0; i < v.size(); ++i) out.emplace_back(i, &v[i]);
        return out;
    }

    // Maps a word to its enum value by exact, case-sensitive match. The fallback covers an absent
    // key only; an unknown word still fails, and the error lists the words allowed.
    template <class E>
    E choice(const json& o, const std::string& where, const char* key, std::initializer_list<std::pair<const char*, E>> options,
             std::optional<E> fallback = std::nullopt) const {
        // Without a fallback an absent key goes on to the text read below, which reports it as
        // missing.
        if (!o.contains(key) && fallback) return *fallback;
        const std::string value = text(o, where, key);
        std::string known;
        for (const auto& [word, e] : options) {
            if (value == word) return e;
            known += known.empty() ? word : std::string(", ") + word;
        }
        fail(join(where, key), "'" + value + "' is not one of " + known);
    }

    AnimatorParameter parameter(const json& p, const std::string& where) const {
        allowOnly(p, where, {"name", "type", "default"});
        AnimatorParameter out;
        out.name = text(p, where, "name");
        out.type = choice<ParameterType>(p, where, "type",
                                         {{"float", ParameterType::Float},
                                          {"int", ParameterType::Int},
                                          {"bool", ParameterType::Bool},
                                          {"trigger", ParameterType::Trigger}});
        // Without a default the parameter keeps the initial values of AnimatorParameter.
        if (!p.contains("default")) return out;
        const json& d = p["default"];
        const std::string dw = join(where, "default");
        switch (out.type) {
            case ParameterType::Float:
                out.defaultFloat = toFloat(d, dw);
                break;
            case ParameterType::Int:
                // Judged by how the number is written: 3 is an integer to the JSON library, 3.0 is
                // a floating-point number and is refused.
                if (!d.is_number_integer()) fail(dw, "must be a whole number");
                // The library stores non-negative integers as unsigned, so those are compared as
                // unsigned: a value of 2^63 or more read as int64 would turn negative and slip
                // past the upper bound. For example 3000000000 is above INT_MAX, 2147483647, and
                // is refused.
                if (d.is_number_unsigned() ? d.get<std::uint64_t>() > static_cast<std::uint64_t>(INT_MAX)
                                           : (d.get<std::int64_t>() < INT_MIN || d.get<std::int64_t>() > INT_MAX))
                    fail(dw, "the number is out of range");
                out.defaultInt = static_cast<int>(d.get<std::int64_t>());
                break;
            case ParameterType::Bool:
                if (!d.is_boolean()) fail(dw, "must be true or false");
                out.defaultBool = d.get<bool>();
                break;
            // Even an explicit false is refused. fail does not return, so nothing falls out of the
            // switch here.
            case ParameterType::Trigger: fail(dw, "a trigger has no default");
        }
        return out;
    }

    // Checks the shape of a clip only. That its length is above 0 and that keys and events are in
    // time order is checked by finish.
    AnimationClip readClip(const json& c, const std::string& where) const {
        allowOnly(c, where, {"name", "length", "loop", "curves", "events"});
        AnimationClip clip;
        clip.name = text(c, where, "name");
        clip.length = number(c, where, "length", 0.0f, true);
        clip.loop = flag(c, where, "loop", false);
        for (const auto& [i, curvePtr] : items(c, where, "curves", false)) {
            const json& curve = *curvePtr;
            const std::string cw = join(where, at("curves", i));
            allowOnly(curve, cw, {"path", "property", "interpolation", "keys"});
            AnimationCurve out;
            // An absent path is the same as an empty one, which means the animated object itself
            // and not a descendant.
            out.path = curve.contains("path") ? text(curve, cw, "path") : std::string();
            out.property = choice<CurveProperty>(curve, cw, "property",
                                                 {{"position", CurveProperty::Position},
                                                  {"rotation", CurveProperty::Rotation},
                                                  {"scale", CurveProperty::Scale}});
            out.interpolation = choice<Interpolation>(
                curve, cw, "interpolation", {{"linear", Interpolation::Linear}, {"smooth", Interpolation::Smooth}},
                Interpolation::Linear);
            for (const auto& [k, keyPtr] : items(curve, cw, "keys", true)) {
                const json& key = *keyPtr;
                const std::string kw = join(cw, at("keys", k));
                allowOnly(key, kw, {"time", "value"});
                out.keys.push_back({number(key, kw, "time", 0.0f, true), vec3(field(key, kw, "value"), join(kw, "value"))});
            }
            clip.curves.push_back(std::move(out));
        }
        for (const auto& [i, eventPtr] : items(c, where, "events", false)) {
            const json& e = *eventPtr;
            const std::string ew = join(where, at("events", i));
            allowOnly(e, ew, {"time", "name"});
            clip.events.push_back({number(e, ew, "time", 0.0f, true), text(e, ew, "name")});
        }
        return clip;
    }

    // Reads the states first, then everything that refers to them, because the default state and
    // the transitions name states but are stored as indices into the list. The order of the keys
    // in the JSON does not matter, and a transition may name any state of its own layer.
    AnimatorLayer readLayer(const json& l, const std::string& where) const {
        allowOnly(l, where, {"name", "defaultState", "states", "transitions"});
        AnimatorLayer layer;
        layer.name = text(l, where, "name");
        for (const auto& [i, statePtr] : items(l, where, "states", true)) {
            const json& s = *statePtr;
            const std::string sw = join(where, at("states", i));
            allowOnly(s, sw, {"name", "clip", "speed"});
            AnimatorState state;
            state.name = text(s, sw, "name");
            if (s.contains("clip")) state.clipName = text(s, sw, "clip");
            state.speed = number(s, sw, "speed", 1.0f);
            // Checked here as well as in finish, because the name lookup below takes the first
            // match: with two states of one name, transitions would already be bound to the first
            // before finish saw the layer.
            for (const AnimatorState& other : layer.states)
                if (other.name == state.name) fail(join(sw, "name"), "'" + state.name + "' is declared twice");
            // The any-state word is reserved, since in a transition's "from" it could not be told
            // from a state of that name.
            if (state.name == AnimatorController::kAnyState) fail(join(sw, "name"), "'" + state.name + "' cannot name a state");
            layer.states.push_back(std::move(state));
        }
        const auto stateOf = [&](const std::string& stateName, const std::string& w) {
            const int index = layer.stateIndex(stateName);
            if (index < 0) fail(w, "no state '" + stateName + "'");
            return index;
        };
        if (l.contains("defaultState"))
            layer.defaultState = stateOf(text(l, where, "defaultState"), join(where, "defaultState"));
        for (const auto& [i, transitionPtr] : items(l, where, "transitions", false)) {
            const json& t = *transitionPtr;
            const std::string tw = join(where, at("transitions", i));
            allowOnly(t, tw, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"});
            AnimatorTransition tr;
            const std::string from = text(t, tw, "from");
            // The word in the JSON and the value stored in the transition are two different
            // constants, both called kAnyState. "to" has no such case: there the word is looked up
            // as a state and fails, as no state may bear it.
            tr.from = from == AnimatorController::kAnyState ? AnimatorTransition::kAnyState : stateOf(from, join(tw, "from"));
            tr.to = stateOf(text(t, tw, "to"), join(tw, "to"));
            // The presence of the key counts, not its value: an exitTime of 0 is still an exit
            // time and is enough for a transition without conditions.
            tr.hasExitTime = t.contains("exitTime");
            tr.exitTime = number(t, tw, "exitTime", 1.0f);
            tr.duration = number(t, tw, "duration", 0.0f);
            tr.canTransitionToSelf = flag(t, tw, "canTransitionToSelf", false);
            for (const auto& [k, conditionPtr] : items(t, tw, "conditions", false)) {
                const json& c = *conditionPtr;
                const std::string cw = join(tw, at("conditions", k));
                allowOnly(c, cw, {"parameter", "mode", "threshold"});
                AnimatorCondition cond;
                // Kept as a name here; finish looks it up and checks that the mode suits the
                // parameter's type.
                cond.parameter = text(c, cw, "parameter");
                cond.mode = choice<ConditionMode>(c, cw, "mode",
                                                  {{"greater", ConditionMode::Greater},
                                                   {"less", ConditionMode::Less},
                                                   {"equals", ConditionMode::Equals},
                                                   {"notEqual", ConditionMode::NotEqual},
                                                   {"true", ConditionMode::True},
                                                   {"false", ConditionMode::False}});
                cond.threshold = number(c, cw, "threshold", 0.0f);
                tr.conditions.push_back(std::move(cond));
            }
            layer.transitions.push_back(std::move(tr));
        }
        return layer;
    }

    std::string file_;
    std::string name_;
};

// Both entry points meet here, so neither can hand out a controller that skipped finish. The
// document needs to outlive only this call, as the controller holds copies.
AnimatorControllerRef readDocument(const DataDocument& doc, const std::string& file) {
    return AnimatorController::finish(Reader(file).read(doc.root().json()));
}

}  // namespace

// Returns the first exact match or -1, so callers must test the result before using it as an
// index. readLayer calls it on a layer that is still being filled, when only the states are in
// place.
int AnimatorLayer::stateIndex(std::string_view stateName) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::parameterIndex(std::string_view parameterName) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

// Gives shared ownership of the clip, or null when no clip has the name. Null entries are stepped
// over, as this can be called on a controller that finish has not checked.
AnimationClipRef AnimatorController::clip(std::string_view clipName) const {
    for (const auto& c : clips)
        if (c && c->name == clipName) return c;
    return nullptr;
}

AnimatorControllerRef AnimatorController::fromJson(std::string_view text) {
    try {
        return readDocument(DataDocument::parse(text, "animator controller"), "");
    } catch (const DataError& e) {
        throw AnimatorControllerError(e.file(), e.place(), std::string("animator controller: not valid JSON: ") + e.what());
    }
}

// The path is what gets opened; the shown name is what errors carry as the file. A DataError is
// turned into an AnimatorControllerError that keeps its file and place.
AnimatorControllerRef AnimatorController::fromFile(const std::filesystem::path& path, const std::string& shownName) {
    try {
        return readDocument(DataDocument::load(path, shownName), shownName);
    } catch (const DataError& e) {
        throw AnimatorControllerError(e.file(), e.place(), std::string("animator controller: not valid JSON: ") + e.what());
    }
}

// Takes the controller by value because it fills in links while it checks. Parameters and clips go
// first, since the layers are resolved against them. It does not rely on Reader having run: it
// also refuses what Reader cannot produce, such as a null clip or a state index out of range.
AnimatorControllerRef AnimatorController::finish(AnimatorController c) {
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < c.parameters.size(); ++i) {
        const std::string w = "parameters[" + std::to_string(i) + "]";
        if (c.parameters[i].name.empty()) fail(c.name, w + ".name", "must not be empty");
        if (!seen.insert(c.parameters[i].name).second) fail(c.name, w + ".name", "'" + c.parameters[i].name + "' is declared twice");
    }
    // One set serves all the duplicate checks, so it is emptied between them: a clip may share its
    // name with a parameter, and two layers may each have a state of the same name.
    seen.clear();
    for (std::size_t i = 0; i < c.clips.size(); ++i) {
        const std::string w = "clips[" + std::to_string(i) + "]";
        const AnimationClip* clip = c.clips[i].get();
        if (!clip) fail(c.name, w, "is empty");
        if (!seen.insert(clip->name).second) fail(c.name, w + ".name", "'" + clip->name + "' is declared twice");
        // Normalised time divides by the length, so 0 is refused; the negated form refuses NaN as
        // well.
        if (!(clip->length > 0.0f)) fail(c.name, w + ".length", "must be above 0");
        for (std::size_t k = 0; k < clip->curves.size(); ++k) {
            const auto& keys = clip->curves[k].keys;
            const std::string cw = w + ".curves[" + std::to_string(k) + "]";
            if (keys.empty()) fail(c.name, cw + ".keys", "needs at least one key");
            // Strictly rising, so two neighbouring keys always have time between them to
            // interpolate over. Times 0, 0.5, 0.5 fail at keys[2].
            for (std::size_t j = 1; j < keys.size(); ++j)
                if (!(keys[j].time > keys[j - 1].time)) fail(c.name, cw + ".keys[" + std::to_string(j) + "].time", "keys must be in rising time");
        }
        // Unlike keys, events may share a time: 0.2, 0.2 passes, 0.2, 0.1 does not.
        for (std::size_t k = 1; k < clip->events.size(); ++k)
            if (clip->events[k].time < clip->events[k - 1].time)
                fail(c.name, w + ".events[" + std::to_string(k) + "].time", "events must be in time order");
    }
    if (c.layers.empty()) fail(c.name, "layers", "needs at least one layer");
    for (std::size_t li = 0; li < c.layers.size(); ++li) {
        AnimatorLayer& layer = c.layers[li];
        const std::string lw = "layers[" + std::to_string(li) + "]";
        if (layer.states.empty()) fail(c.name, lw + ".states", "needs at least one state");
        seen.clear();
        for (std::size_t si = 0; si < layer.states.size(); ++si) {
            AnimatorState& s = layer.states[si];
            const std::string sw = lw + ".states[" + std::to_string(si) + "]";
            if (s.name.empty() || s.name == kAnyState) fail(c.name, sw + ".name", "'" + s.name + "' cannot name a state");
            if (!seen.insert(s.name).second) fail(c.name, sw + ".name", "'" + s.name + "' is declared twice");
            // A state without a clip name is allowed and is left without a clip; only a name that
            // matches no clip is an error.
            if (!s.clipName.empty()) {
                s.clip = c.clip(s.clipName);
                if (!s.clip) fail(c.name, sw + ".clip", "no clip '" + s.clipName + "'");
            }
        }
        const int stateCount = static_cast<int>(layer.states.size());
        if (layer.defaultState < 0 || layer.defaultState >= stateCount) fail(c.name, lw + ".defaultState", "no such state");
        for (std::size_t ti = 0; ti < layer.transitions.size(); ++ti) {
            AnimatorTransition& t = layer.transitions[ti];
            const std::string tw = lw + ".transitions[" + std::to_string(ti) + "]";
            // The any-state value is let through first because it is a marker, not an index into
            // the states.
            if (t.from != AnimatorTransition::kAnyState && (t.from < 0 || t.from >= stateCount)) fail(c.name, tw + ".from", "no such state");
            if (t.to < 0 || t.to >= stateCount) fail(c.name, tw + ".to", "no such state");
            // With neither, nothing would hold the transition back and it would be taken as soon
            // as its turn came.
            if (t.conditions.empty() && !t.hasExitTime) fail(c.name, tw, "needs a condition or an exit time");
            if (t.duration < 0.0f) fail(c.name, tw + ".duration", "must not be negative");
            if (t.hasExitTime && t.exitTime < 0.0f) fail(c.name, tw + ".exitTime", "must not be negative");
            for (std::size_t ci = 0; ci < t.conditions.size(); ++ci) {
                AnimatorCondition& cond = t.conditions[ci];
                const std::string cw = tw + ".conditions[" + std::to_string(ci) + "]";
                cond.parameterIndex = c.parameterIndex(cond.parameter);
                if (cond.parameterIndex < 0) fail(c.name, cw + ".parameter", "no parameter '" + cond.parameter + "'");
                const ParameterType type = c.parameters[static_cast<std::size_t>(cond.parameterIndex)].type;
                bool fits = false;
                // Which modes suit which type: ordering for int and float, equality for int only,
                // "true" for bool and trigger, "false" for bool only. So "equals" on a float
                // parameter named speed fails with "does not fit the float parameter 'speed'".
                switch (cond.mode) {
                    case ConditionMode::Greater:
                    case ConditionMode::Less: fits = type == ParameterType::Int || type == ParameterType::Float; break;
                    case ConditionMode::Equals:
                    case ConditionMode::NotEqual: fits = type == ParameterType::Int; break;
                    case ConditionMode::True: fits = type == ParameterType::Bool || type == ParameterType::Trigger; break;
                    case ConditionMode::False: fits = type == ParameterType::Bool; break;
                }
                if (!fits) fail(c.name, cw + ".mode", "does not fit the " + std::string(typeName(type)) + " parameter '" + cond.parameter + "'");
            }
        }
    }
    // From here on the controller is const and can be shared between animators, so every link has
    // to be set before this line. The move does not upset them: clips are held by shared pointer,
    // states and parameters by index.
    return std::make_shared<const AnimatorController>(std::move(c));
}

}  // namespace eng
