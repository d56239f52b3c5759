/*
 * Keeps one main voice and a list of overlapping one-shot voices, holding only their ids; the
 * sounding itself belongs to the AudioSystem. Volume and mute changes are pushed to the voices
 * still held, while starting a sound first has to pass canPlay(). Id 0 means no main voice, and
 * calls that find nothing held to act on return before looking up the audio system, which throws
 * when none is registered.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace eng {

void AudioSource::setVolume(float volume) {
    // A NaN would pass through std::clamp unchanged, so it is dropped and the old volume stays.
    volume_ = std::isnan(volume) ? volume_ : std::clamp(volume, 0.0f, 1.0f);
    pushGains();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    pushGains();
}

void AudioSource::pushGains() {
    if (!main_ && oneShots_.empty()) return;
    AudioSystem& audio = AudioSystem::of(engine());
    if (main_) audio.setSourceGain(main_, gain(1.0f));
    for (const OneShot& s : oneShots_) audio.setSourceGain(s.voice, gain(s.scale));
}

bool AudioSource::canPlay() const {
    if (isLive()) return true;
    Log::debug("AUDIO: cannot play on the disabled audio source of '{}'", object().name());
    return false;
}

void AudioSource::play() {
    if (!canPlay()) return;
    AudioSystem& audio = AudioSystem::of(engine());
    if (main_) audio.stop(main_);
    // With no clip set, the old voice has still been stopped and main_ becomes 0.
    main_ = clip ? audio.play(clip, outputGroup, gain(1.0f), loop_) : 0;
}

void AudioSource::stop() {
    if (!main_) return;
    AudioSystem::of(engine()).stop(main_);
    main_ = 0;
}

void AudioSource::playOneShot(const ClipRef& oneShot, float volumeScale) {
    if (!oneShot || !canPlay()) return;
    AudioSystem& audio = AudioSystem::of(engine());
    // Ids of finished one-shots are pruned here, or the list would grow with each sound started.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !audio.isPlaying(s.voice); });
    // There is no upper limit: volume 0.5 with scale 1.5 gives 0.75, while a negative scale gives
    // silence.
    const float scale = std::max(0.0f, volumeScale);
    if (const VoiceId v = audio.play(oneShot, outputGroup, gain(scale), false)) oneShots_.push_back({v, scale});
}

bool AudioSource::isPlaying() const { return main_ && AudioSystem::of(engine()).isPlaying(main_); }

int AudioSource::activeVoiceCount() const {
    if (!main_ && oneShots_.empty()) return 0;
    AudioSystem& audio = AudioSystem::of(engine());
    int n = main_ && audio.isPlaying(main_) ? 1 : 0;
    for (const OneShot& s : oneShots_) n += audio.isPlaying(s.voice) ? 1 : 0;
    return n;
}

float AudioSource::effectiveVolume() const { return main_ ? AudioSystem::of(engine()).voiceGain(main_) : 0.0f; }

void AudioSource::stopAll() {
    if (!main_ && oneShots_.empty()) return;
    AudioSystem& audio = AudioSystem::of(engine());
    if (main_) audio.stop(main_);
    for (const OneShot& s : oneShots_) audio.stop(s.voice);
    main_ = 0;
    oneShots_.clear();
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() { stopAll(); }

}  // namespace eng
