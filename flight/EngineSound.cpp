/*
 * Maps the throttle to the hum's volume each frame, through two handles looked up on the first
 * frame.
 */
#include "flight/EngineSound.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "flight/AeroplaneController.h"

namespace flight {

void EngineSound::onFirstFrame() {
    source_ = getComponent<eng::AudioSource>();
    plane_ = getComponent<flight::AeroplaneController>();
}

void EngineSound::onFrameTick() {
    eng::AudioSource* source = source_.get();
    const flight::AeroplaneController* plane = plane_.get();
    if (!source || !plane) return;
    const float throttle = plane->Throttle();
    if (throttle <= 0.0f) {
        if (source->isPlaying()) source->stop();
        return;
    }
    // Throttle 0.5 gives 0.18 + 0.47 * 0.5 = 0.415 with the defaults. Set before play, so the hum
    // starts at the right level.
    source->setVolume(idleVolume + (fullVolume - idleVolume) * throttle);
    if (!source->isPlaying()) source->play();
}

}  // namespace flight
