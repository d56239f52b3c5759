/*
 * Builds a set of action maps from a JSON description and evaluates their actions against an
 * InputSystem. fromJson() and fromFile() parse the text and hand the tree to read(), which checks
 * it and builds maps, then their actions, then the bindings that feed those actions. A binding
 * becomes a source of its action: either one control, or a composite that gathers the parts listed
 * after it. At run time an action polls its sources and reports the strongest, and it reports zero
 * while its map is disabled. Problems in a description surface as InputActionError.
 */
#include "engine/input/InputActions.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/data/DataDocument.h"
#include "engine/input/InputSystem.h"

namespace eng {

namespace {

using nlohmann::json;

[[noreturn]] void fail(const std::string& message) { throw InputActionError(message); }

// A string field; required ones must be present and strings, optional ones default to "".
std::string stringField(const json& node, const char* key, const std::string& where, bool required) {
    auto it = node.find(key);
    // An explicit null is treated like a missing field, here and in the two helpers below.
    if (it == node.end() || it->is_null()) {
        if (required) fail(where + " has no \"" + key + "\"");
        return {};
    }
    if (!it->is_string()) fail(where + ": \"" + key + "\" must be a string");
    return it->get<std::string>();
}

bool boolField(const json& node, const char* key, const std::string& where) {
    auto it = node.find(key);
    if (it == node.end() || it->is_null()) return false;
    if (!it->is_boolean()) fail(where + ": \"" + key + "\" must be true or false");
    return it->get<bool>();
}

const json& arrayField(const json& node, const char* key, const std::string& where) {
    // The result is a reference, so an absent array needs an object that outlives the call; one
    // shared empty array serves all callers.
    static const json empty = json::array();
    auto it = node.find(key);
    if (it == node.end() || it->is_null()) return empty;
    if (!it->is_array()) fail(where + ": \"" + key + "\" must be an array");
    return *it;
}

std::string inQuotes(const std::string& s) { return "'" + s + "'"; }

}  // namespace

// ---- InputAction ----

bool InputAction::enabled() const { return map_ && map_->enabled(); }

// Picks the longest vector among the sources and does not add them up, so a stick and the keys
// held together do not exceed what either gives alone.
Vec2 InputAction::readVector2() const {
    if (!enabled() || !input_) return Vec2(0.0f);
    Vec2 best(0.0f);
    float bestLength = -1.0f;
    for (const Source& s : sources_) {
        Vec2 v(0.0f);
        if (s.composite) {
            float side[4] = {0, 0, 0, 0};
            // Several parts may serve the same side. Taking the maximum keeps two keys for "up" at
            // 1, not 2.
            for (const Part& p : s.parts) side[p.side] = std::max(side[p.side], p.control.readFloat(*input_));
            // Opposite sides cancel: left and right both held give x = 0.
            v = {side[Part::Right] - side[Part::Left], side[Part::Up] - side[Part::Down]};
            const float len = std::sqrt(v.x * v.x + v.y * v.y);
            // Keeps diagonals no faster than straight directions: up and right give (1, 1) with
            // length 1.414, scaled to about (0.707, 0.707). Shorter vectors are left as they are,
            // so partial deflection survives.
            if (s.clampLength && len > 1.0f) v /= len;
        } else {
            v = s.control.readVector2(*input_);
        }
        // The squared length is enough for comparing and saves a square root. The strict
        // comparison below leaves a tie with the earlier source.
        const float len = v.x * v.x + v.y * v.y;
        if (len > bestLength) {
            bestLength = len;
            best = v;
        }
    }
    return best;
}

// Chooses by magnitude but keeps the sign, so -0.8 wins over 0.5 and is returned as -0.8. A
// composite contributes a length and is therefore never negative.
float InputAction::readFloat() const {
    if (!enabled() || !input_) return 0.0f;
    float best = 0.0f;
    for (const Source& s : sources_) {
        float v = 0.0f;
        if (s.composite) {
            const Vec2 vec = readVector2();
            v = std::sqrt(vec.x * vec.x + vec.y * vec.y);
        } else {
            v = s.control.readFloat(*input_);
        }
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

// Works for analog controls too: a trigger counts from half travel, and an axis at -0.6 counts as
// pressed because the sign is dropped.
bool InputAction::isPressed() const { return std::fabs(readFloat()) >= 0.5f; }

// ---- InputActionMap ----

InputAction* InputActionMap::tryFindAction(std::string_view name) const {
    // Names are compared exactly, including case, unlike the device and control names of a path.
    for (const auto& a : actions_)
        if (a->name() == name) return a.get();
    return nullptr;
}

InputAction& InputActionMap::findAction(std::string_view name) const {
    if (InputAction* a = tryFindAction(name)) return *a;
    fail("input action map " + inQuotes(name_) + " has no action " + inQuotes(std::string(name)));
}

// ---- InputActionAsset ----

InputActionMap* InputActionAsset::tryFindMap(std::string_view name) const {
    for (const auto& m : maps_)
        if (m->name() == name) return m.get();
    return nullptr;
}

InputActionMap& InputActionAsset::findMap(std::string_view name) const {
    if (InputActionMap* m = tryFindMap(name)) return *m;
    fail("input action asset " + inQuotes(name_) + " has no action map " + inQuotes(std::string(name)));
}

// Splits at the first slash, so "Flight/Pitch" looks for "Pitch" in the map "Flight", and any
// further slash belongs to the action's name. Either lookup throws when it finds nothing.
InputAction& InputActionAsset::findAction(std::string_view mapSlashAction) const {
    const auto slash = mapSlashAction.find('/');
    if (slash == std::string_view::npos)
        fail("input action " + inQuotes(std::string(mapSlashAction)) + ": expected \"Map/Action\"");
    return findMap(mapSlashAction.substr(0, slash)).findAction(mapSlashAction.substr(slash + 1));
}

void InputActionAsset::enableAll() {
    for (auto& m : maps_) m->enable();
}

void InputActionAsset::disableAll() {
    for (auto& m : maps_) m->disable();
}

InputActionAsset InputActionAsset::fromJson(std::string_view text, const InputSystem* input) {
    // Held in an optional so that the document can be filled inside the try block and still be
    // alive when read() walks its tree.
    std::optional<DataDocument> doc;
    try {
        doc = DataDocument::parse(text, "input action description");
    } catch (const DataError& e) {
        fail(std::string("malformed input action description: ") + e.what());
    }
    return read(doc->root().json(), input);
}

InputActionAsset InputActionAsset::fromFile(const std::filesystem::path& path, const std::string& shownName,
                                            const InputSystem* input) {
    std::optional<DataDocument> doc;
    try {
        doc = DataDocument::load(path, shownName);
    } catch (const DataError& e) {
        fail(std::string("malformed input action description: ") + e.what());
    }
    // Messages from read() speak of maps and bindings but not of the file, so the shown name is
    // put in front here.
    try {
        return read(doc->root().json(), input);
    } catch (const InputActionError& e) {
        fail(shownName + ": " + e.what());
    }
}

// Validates and builds in one pass. The asset is a local object, so a failure anywhere discards
// everything built so far and the caller never gets a partial asset.
InputActionAsset InputActionAsset::read(const json& root, const InputSystem* input) {
    if (!root.is_object()) fail("malformed input action description: the top level must be an object");

    InputActionAsset asset;
    asset.name_ = stringField(root, "name", "input action asset", false);
    const std::string assetWhere = "input action asset " + inQuotes(asset.name_);
    // Tested separately because arrayField() would take a missing key for an empty list.
    if (!root.contains("maps")) fail(assetWhere + " has no \"maps\"");
    const json& maps = arrayField(root, "maps", assetWhere);
    (void)arrayField(root, "controlSchemes", assetWhere);

    // One table covers maps, actions and bindings of the whole asset, so an id may not be repeated
    // even between different kinds. The stored owner lets the message name both sides of a clash.
    std::map<std::string, std::string> ids;  // id -> what carries it
    auto claimId = [&](const std::string& id, const std::string& owner) {
        auto [it, fresh] = ids.emplace(id, owner);
        if (!fresh) fail("identifier " + inQuotes(id) + " of " + owner + " is already used by " + it->second);
    };

    for (std::size_t mi = 0; mi < maps.size(); ++mi) {
        const json& m = maps[mi];
        // Identifies the map by its index until its name has been read.
        const std::string mapWhere0 = "action map " + std::to_string(mi) + " of " + assetWhere;
        if (!m.is_object()) fail(mapWhere0 + " must be an object");
        auto map = std::make_unique<InputActionMap>();
        map->name_ = stringField(m, "name", mapWhere0, true);
        const std::string mapWhere = "action map " + inQuotes(map->name_);
        // The new map joins the asset only at the end of the loop body, so this search sees just
        // the earlier maps and cannot match itself.
        if (asset.tryFindMap(map->name_)) fail(assetWhere + " has two action maps named " + inQuotes(map->name_));
        map->id_ = stringField(m, "id", mapWhere, true);
        claimId(map->id_, mapWhere);

        // Actions are completed before the bindings are read, because every binding is resolved to
        // an action by name.
        for (const json& a : arrayField(m, "actions", mapWhere)) {
            if (!a.is_object()) fail(mapWhere + ": every action must be an object");
            auto action = std::make_unique<InputAction>();
            action->name_ = stringField(a, "name", "an action of " + mapWhere, true);
            const std::string actionWhere = "action " + inQuotes(action->name_) + " of " + mapWhere;
            if (map->tryFindAction(action->name_)) fail(mapWhere + " has two actions named " + inQuotes(action->name_));
            action->id_ = stringField(a, "id", actionWhere, true);
            claimId(action->id_, actionWhere);
            const std::string type = stringField(a, "type", actionWhere, true);
            if (type == "Value") action->type_ = InputActionType::Value;
            else if (type == "Button") action->type_ = InputActionType::Button;
            else if (type == "PassThrough") action->type_ = InputActionType::PassThrough;
            else fail(actionWhere + ": unknown type " + inQuotes(type) + " (Value, Button, PassThrough)");
            action->expectedControlType_ = stringField(a, "expectedControlType", actionWhere, false);
            action->interactions_ = stringField(a, "interactions", actionWhere, false);
            action->processors_ = stringField(a, "processors", actionWhere, false);
            action->initialStateCheck_ = boolField(a, "initialStateCheck", actionWhere);
            // A plain back pointer is enough: the map lives on the heap, and moving its unique_ptr
            // into the asset does not change its address.
            action->map_ = map.get();
            // Not owned. A null input is allowed and makes the action read zero; otherwise it has
            // to outlive the asset's use.
            action->input_ = input;
            map->actions_.push_back(std::move(action));
        }

        // Points at the composite still collecting parts. It refers into a vector that may move
        // its elements when it grows, so each branch that adds a source must also set or clear it.
        // For a composite, four parts and a plain path in one action, the result is two sources:
        // one with four parts, then one single control.
        InputAction::Source* openComposite = nullptr;
        const json& bindings = arrayField(m, "bindings", mapWhere);
        for (std::size_t bi = 0; bi < bindings.size(); ++bi) {
            const json& b = bindings[bi];
            const std::string bindingWhere = "binding " + std::to_string(bi) + " of " + mapWhere;
            if (!b.is_object()) fail(bindingWhere + " must be an object");
            InputBinding binding;
            binding.name = stringField(b, "name", bindingWhere, false);
            binding.id = stringField(b, "id", bindingWhere, true);
            claimId(binding.id, bindingWhere);
            binding.path = stringField(b, "path", bindingWhere, true);
            binding.action = stringField(b, "action", bindingWhere, true);
            binding.interactions = stringField(b, "interactions", bindingWhere, false);
            binding.processors = stringField(b, "processors", bindingWhere, false);
            binding.groups = stringField(b, "groups", bindingWhere, false);
            binding.isComposite = boolField(b, "isComposite", bindingWhere);
            binding.isPartOfComposite = boolField(b, "isPartOfComposite", bindingWhere);

            InputAction* action = map->tryFindAction(binding.action);
            // An action with the same name in another map does not help; the lookup stays within
            // this map.
            if (!action) fail(bindingWhere + " names the action " + inQuotes(binding.action) + ", which " + mapWhere + " does not have");

            if (binding.isComposite) {
                const std::string& p = binding.path;
                InputAction::Source source;
                source.composite = true;
                // These modes limit the combined vector to length 1; the plain digital mode below
                // leaves a diagonal at (1, 1).
                if (p == "2DVector" || p == "2DVector(mode=DigitalNormalized)" || p == "2DVector(mode=Analog)") {
                    source.clampLength = true;
                } else if (p == "2DVector(mode=Digital)") {
                    source.clampLength = false;
                } else {
                    fail(bindingWhere + ": unknown composite " + inQuotes(p) + " (2DVector)");
                }
                action->sources_.push_back(std::move(source));
                openComposite = &action->sources_.back();
            } else if (binding.isPartOfComposite) {
                if (!openComposite || bi == 0)
                    fail(bindingWhere + " is part of a composite but follows none");
                // The part belongs to the composite just before it, which must be of the same action.
                const InputBinding* head = nullptr;
                // Searches backwards for the nearest composite. The current binding is not in the
                // list yet, and parts in between are skipped, so the second and later parts find
                // the same head as the first.
                for (auto it = map->bindings_.rbegin(); it != map->bindings_.rend(); ++it)
                    if (it->isComposite) {
                        head = &*it;
                        break;
                    }
                if (!head || head->action != binding.action)
                    fail(bindingWhere + " is part of a composite of another action");
                // The binding's name tells the side, while its path tells which control drives it.
                const std::string side = normalizeInputName(binding.name);
                // The side given here is only a starting value; the chain below sets it or fails.
                InputAction::Part part{InputAction::Part::Up, ControlPath::parse(binding.path)};
                if (side == "up") part.side = InputAction::Part::Up;
                else if (side == "down") part.side = InputAction::Part::Down;
                else if (side == "left") part.side = InputAction::Part::Left;
                else if (side == "right") part.side = InputAction::Part::Right;
                else fail(bindingWhere + ": a 2DVector part must be named up, down, left or right, not " + inQuotes(binding.name));
                openComposite->parts.push_back(std::move(part));
            } else {
                // A plain binding closes the composite, so a part that comes after it is refused.
                openComposite = nullptr;
                InputAction::Source source;
                source.control = ControlPath::parse(binding.path);
                action->sources_.push_back(std::move(source));
            }
            // Stored last, because the move empties the binding that the code above still reads.
            // The list keeps composites and parts as separate entries in file order, which the
            // backward search depends on.
            map->bindings_.push_back(std::move(binding));
        }
        asset.maps_.push_back(std::move(map));
    }
    return asset;
}

}  // namespace eng
