#pragma once
// A stick producer reading the keys W, A, S, D through the action map
// "Plane" of PlaneInputs. Every frame it writes the stick direction into the
// registry axes "Mouse X" (x), "Mouse Y" (y) and "Horizontal" (x again, so
// the rudder follows the roll stick) and raises GetStickInput with it.
//
// When created it claims the three axis names with axes of its own (see
// SteerAxes.h); it does not give them back when it goes away.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Lifetime.h"
#include "engine/input/AxisRegistry.h"
#include "engine/math/Types.h"
#include "flight/PlaneInputs.h"

namespace flight {

class HandleArrowMovement : public eng::Component {
public:
    std::shared_ptr<eng::VirtualAxis> m_SteerAxisX;    // "Mouse X"
    std::shared_ptr<eng::VirtualAxis> m_SteerAxisY;    // "Mouse Y"
    std::shared_ptr<eng::VirtualAxis> m_SteerAxisYaw;  // "Horizontal"

    // Raised every frame with the stick direction; emptied whenever a
    // HandleArrowMovement is created.
    static inline eng::SceneStatic<eng::Event<eng::Vec2>> GetStickInput;
    // The last stick direction read.
    static inline eng::SceneStatic<eng::Vec2> inputDirection{0.0f, 0.0f};

    std::unique_ptr<PlaneInputs> input;

    void onCreate() override;
    void onFrameTick() override;
};

}  // namespace flight
