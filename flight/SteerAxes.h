#pragma once
// Shared by the two stick producers (HandleArrowMovement, HandleTiltMovement):
// takes over a registry name with a fresh axis of this producer's own. Any
// axis registered under the name before is unregistered first; the new axis
// is created, registered and reset to 0. Whichever producer does this last
// owns the name; the axes of an earlier producer then reach nobody.
#include <memory>
#include <string>

#include "engine/input/AxisRegistry.h"

namespace flight {

inline std::shared_ptr<eng::VirtualAxis> claimSteerAxis(eng::AxisRegistry& registry, const char* name) {
    if (registry.axisExists(name)) registry.unregisterAxis(name);
    auto axis = std::make_shared<eng::VirtualAxis>(std::string(name));
    registry.registerAxis(axis);
    axis->reset();
    return axis;
}

}  // namespace flight
