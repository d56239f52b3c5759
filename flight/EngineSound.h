#pragma once
// The engine hum of a plane: the looping audio source on this object plays
// while the plane's flight model (on this object) has its engine running,
// louder with the throttle. It stays silent while the throttle is 0 (the
// parked plane before boarding).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class AudioSource;
}
namespace flight {
class AeroplaneController;
}

namespace flight {

class EngineSound : public eng::Component {
public:
    float idleVolume = 0.18f;
    float fullVolume = 0.65f;

    void onFirstFrame() override;
    void onFrameTick() override;

private:
    eng::Handle<eng::AudioSource> source_;
    eng::Handle<flight::AeroplaneController> plane_;
};

}  // namespace flight
