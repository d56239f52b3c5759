#pragma once
// The plane's action asset "PlaneInputs": one action map "Plane" with the
// actions "Direction" (a 2D vector from the W/A/S/D composite) and "Touch"
// (a touchscreen press, declared but read by nobody). The wrapper builds the
// asset from its embedded JSON description when constructed, looks the map
// and both actions up by name and throws eng::InputActionError when any of
// them is missing. The map starts disabled; Enable() switches it on.
#include <string_view>

#include "engine/input/InputActions.h"

namespace eng {
class InputSystem;
}

namespace flight {

class PlaneInputs {
public:
    // The action description; every map, action and binding carries its own
    // identifier.
    static const std::string_view kDescription;

    // Actions read the devices of `input` (null: they read zero).
    explicit PlaneInputs(const eng::InputSystem* input);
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
