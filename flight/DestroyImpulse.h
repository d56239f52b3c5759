#pragma once
// On a wreck: on its first frame blows its pieces apart with an explosion
// force centred on the wreck and shakes the listening cameras once through
// the impulse source on the same object, whether or not there are pieces.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class ImpulseSource;
class RigidBody;
}  // namespace eng

namespace flight {

class DestroyImpulse : public eng::Component {
public:
    static constexpr float kShakeForce = 50.0f;

    std::vector<eng::Handle<eng::RigidBody>> rb;
    float Force = 10.0f;
    float Radius = 10.0f;
    eng::Handle<eng::ImpulseSource> source;

    void onFirstFrame() override;
};

}  // namespace flight
