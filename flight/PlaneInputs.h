#pragma once
// The plane's action asset "PlaneInputs": one action map "Plane" with the
// actions "Direction" (a 2D vector from the W/A/S/D composite) and "Touch"
// (a touchscreen press, declared but read by nobody). The wrapper builds the
// asset from its description in the content folder (kFile) when
// constructed, looks the map and both actions up by name and throws
// eng::InputActionError when the file is refused or any of them is missing.
// The map starts disabled; Enable() switches it on.
#include <string_view>

#include "engine/input/InputActions.h"

namespace eng {
class DataFolder;
class InputSystem;
}

namespace flight {

class PlaneInputs {
public:
    // The action description, relative to the content folder; every map,
    // action and binding carries its own identifier.
    static constexpr const char* kFile = "input/PlaneInputs.json";

    // Actions read the devices of `input` (null: they read zero).
    PlaneInputs(const eng::InputSystem* input, const eng::DataFolder& content);
    PlaneInputs(const PlaneInputs&) = delete;
    PlaneInputs& operator=(const PlaneInputs&) = delete;

    eng::InputActionAsset& asset() { return asset_; }
    eng::InputActionMap& Plane() const { return *plane_; }
    eng::InputAction& Direction() const { return *direction_; }
    eng::InputAction& Touch() const { return *touch_; }

    void Enable() { plane_->enable(); }
    void Disable() { plane_->disable(); }

private:
    eng::InputActionAsset asset_;
    eng::InputActionMap* plane_;
    eng::InputAction* direction_;
    eng::InputAction* touch_;
};

}  // namespace flight
