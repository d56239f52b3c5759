#pragma once
// Spins a propeller about its own z axis with the throttle of the plane it
// belongs to (the AeroplaneController on its object or above it): at rest
// with the throttle at 0, `maxDegreesPerSecond` at full throttle. A plane
// without a flight model (the victory plane) spins at `freeDegreesPerSecond`.
// An optional blur disc fades in with the speed, so the fast blades read as
// a spinning disc instead of a strobe.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class MeshRenderer;
}
namespace flight {
class AeroplaneController;
}

namespace content::game {

class PropellerSpin : public eng::Component {
public:
    float maxDegreesPerSecond = 2400.0f;
    float freeDegreesPerSecond = 1800.0f;
    float blurMaxAlpha = 0.32f;
    eng::Handle<eng::MeshRenderer> blurDisc;  // optional

    // Degrees per second now.
    float spinRate() const { return rate_; }

    void onFirstFrame() override;
    void onFrameTick() override;

private:
    eng::Handle<flight::AeroplaneController> plane_;
    bool hasPlane_ = false;
    float rate_ = 0.0f;
};

}  // namespace content::game
