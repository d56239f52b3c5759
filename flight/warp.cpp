/*
 * Publishes the component in the shared handle and starts or stops its particle systems together,
 * skipping handles that resolve to nothing.
 */
#include "flight/warp.h"

#include "engine/render/ParticleSystem.h"

namespace flight {

void warp::onFirstFrame() { instance = this; }

void warp::PlayWindParticals() {
    for (const auto& particles : WindParticles)
        if (eng::ParticleSystem* p = particles.get()) p->play();
}

void warp::StopWindParticals() {
    for (const auto& particles : WindParticles)
        if (eng::ParticleSystem* p = particles.get()) p->stop();
}

}  // namespace flight
