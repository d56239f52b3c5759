#pragma once
// Action maps built from a JSON action description: an asset holds maps, a
// map holds actions and bindings, and every map, action and binding carries
// an identifier that is unique within the asset. The description's shape:
//
//   { "name": "PlaneInputs",
//     "maps": [ { "name": "Plane", "id": "...",
//                 "actions": [ { "name": "Direction", "type": "Value", "id": "...",
//                                "expectedControlType": "Vector2", "processors": "",
//                                "interactions": "", "initialStateCheck": true } ],
//                 "bindings": [ { "name": "2D Vector", "id": "...", "path": "2DVector",
//                                 "action": "Direction", "isComposite": true,
//                                 "isPartOfComposite": false, "interactions": "",
//                                 "processors": "", "groups": "" },
//                               { "name": "up", "id": "...", "path": "<Keyboard>/w",
//                                 "action": "Direction", "isComposite": false,
//                                 "isPartOfComposite": true }, ... ] } ],
//     "controlSchemes": [] }
//
// Binding paths are ControlPath's. The one composite is "2DVector" (written
// "2DVector" or "2DVector(mode=Digital)") with the parts up, down, left and
// right, which must follow it directly. Its value is (right − left,
// up − down); by default the vector is then clamped to length 1, so W and D
// together read (0.7071, 0.7071) like a stick pushed to the corner; with
// mode=Digital it stays (1, 1).
//
// Reading: actions read device state on demand from the InputSystem the
// asset was built for; an action of a disabled map reads zero / released.
// With several bindings the one with the largest magnitude wins. A Button
// action is pressed while a binding's value is at least 0.5.
//
// Interactions and processors are kept as written and reported, but not
// evaluated: a Button action with the "Tap" interaction reads its plain held
// state. Control schemes are accepted and ignored.
//
// Errors: malformed JSON, a missing required field, an unknown action,
// composite, part or device, a duplicate name or identifier, and looking up
// a map or action that does not exist all throw InputActionError with a
// message naming what is wrong.
#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/ControlPath.h"
#include "engine/math/Types.h"

namespace eng {

class InputSystem;
class InputActionMap;

class InputActionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class InputActionType { Value, Button, PassThrough };

struct InputBinding {
    std::string name;
    std::string id;
    std::string path;  // as written ("2DVector" for the composite itself)
    std::string action;
    std::string interactions;
    std::string processors;
    std::string groups;
    bool isComposite = false;
    bool isPartOfComposite = false;
};

class InputAction {
public:
    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionType type() const { return type_; }
    const std::string& expectedControlType() const { return expectedControlType_; }
    const std::string& interactions() const { return interactions_; }
    const std::string& processors() const { return processors_; }
    bool initialStateCheck() const { return initialStateCheck_; }
    InputActionMap& map() const { return *map_; }
    bool enabled() const;

    // The current value as a 2D vector: a composite's vector, a stick, or
    // (value, 0) for a single control. Zero while the map is disabled.
    Vec2 readVector2() const;
    // The current value as a number (a vector's length for 2D controls).
    float readFloat() const;
    // Whether the action is held (value at least 0.5).
    bool isPressed() const;

private:
    friend class InputActionAsset;
    struct Part {
        enum Side { Up, Down, Left, Right } side;
        ControlPath control;
    };
    struct Source {  // one binding, or one composite with its parts
        bool composite = false;
        bool clampLength = true;
        ControlPath control;
        std::vector<Part> parts;
    };

    std::string name_, id_, expectedControlType_, interactions_, processors_;
    InputActionType type_ = InputActionType::Value;
    bool initialStateCheck_ = false;
    InputActionMap* map_ = nullptr;
    std::vector<Source> sources_;
    const InputSystem* input_ = nullptr;
};

class InputActionMap {
public:
    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    void enable() { enabled_ = true; }
    void disable() { enabled_ = false; }
    bool enabled() const { return enabled_; }

    // Throws InputActionError naming the map and the action when absent.
    InputAction& findAction(std::string_view name) const;
    InputAction* tryFindAction(std::string_view name) const;
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    const std::vector<InputBinding>& bindings() const { return bindings_; }

private:
    friend class InputActionAsset;
    std::string name_, id_;
    bool enabled_ = false;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
};

class InputActionAsset {
public:
    // Parses the description; actions will read the devices of `input`
    // (null: they read zero). Throws InputActionError.
    // Read through the safe data reader (engine/data): size, nesting and
    // numbers are bounded and every failure is an InputActionError.
    static InputActionAsset fromJson(std::string_view json, const InputSystem* input);
    // A description file; messages begin with `shownName`.
    static InputActionAsset fromFile(const std::filesystem::path& path, const std::string& shownName, const InputSystem* input);

    const std::string& name() const { return name_; }
    // Throws InputActionError naming the asset and the map when absent.
    InputActionMap& findMap(std::string_view name) const;
    InputActionMap* tryFindMap(std::string_view name) const;
    // "Map/Action"; throws when either is absent.
    InputAction& findAction(std::string_view mapSlashAction) const;
    const std::vector<std::unique_ptr<InputActionMap>>& maps() const { return maps_; }
    void enableAll();
    void disableAll();

private:
    static InputActionAsset read(const nlohmann::json& root, const InputSystem* input);

    std::string name_;
    std::vector<std::unique_ptr<InputActionMap>> maps_;
};

}  // namespace eng
