#pragma once
// Slows the landing sequence's cart as it rolls out: on the cart's object, it
// sets the dolly cart's speed every frame from `approachSpeed` down toward
// `taxiSpeed` over the last `rolloutShare` of the path (by distance), so the
// victory plane touches down and rolls to a stop instead of halting at once.
#include "engine/core/Component.h"

namespace play {

class LandingRollout : public eng::Component {
public:
    float approachSpeed = 60.0f;  // world units per second along the path
    float taxiSpeed = 3.0f;
    float rolloutShare = 0.35f;

    void onFrameTick() override;
};

}  // namespace play
