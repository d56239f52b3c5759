#pragma once
// Spins its object about one of its own axes at `speed` degrees per second,
// driven by the tick `updateMethod` names (only that one acts) and scaled by
// that tick's step time, so the spin does not depend on the frame rate.
#include "engine/core/Component.h"

namespace flight {

enum class RotationAxis { x = 0, y = 1, z = 2 };
enum class UpdateMethod { FrameTick = 0, LateTick = 1, PhysicsTick = 2 };

class Rotate : public eng::Component {
public:
    RotationAxis rotationAxis = RotationAxis::x;
    UpdateMethod updateMethod = UpdateMethod::FrameTick;
    float speed = 1.0f;

    void onFrameTick() override;
    void onLateTick() override;
    void onPhysicsTick() override;

private:
    void spin(UpdateMethod tick);
};

}  // namespace flight
