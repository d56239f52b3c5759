#pragma once
// The wind (speed-line) effect shown while the nitro boost is held: a scene
// object tagged "WindParticals" carrying a set of particle systems that the
// nitro plays and stops together. Publishes itself in `instance` on its
// first frame.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"

namespace eng {
class ParticleSystem;
}

namespace flight {

class warp : public eng::Component {
public:
    static constexpr const char* kTag = "WindParticals";

    std::vector<eng::Handle<eng::ParticleSystem>> WindParticles;

    static inline eng::SceneStatic<eng::Handle<warp>> instance;

    // Plays, or stops, every particle system in WindParticles in array order.
    // Stopping ends the emission; live particles fade out on their own.
    void PlayWindParticals();
    void StopWindParticals();

    void onFirstFrame() override;
};

}  // namespace flight
