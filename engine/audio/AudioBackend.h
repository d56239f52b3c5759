#pragma once
// What the audio system asks of a back end: start a voice (one playing of a
// clip at a gain, once or looping), stop it, change its gain and say whether
// it still sounds. Voices are named by the system's ids, never reused. Two
// back ends exist: SdlAudioBackend (the sound device through SDL2_mixer) and
// NullAudioBackend (no device: it keeps the same state by the clock).
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace eng {

using VoiceId = std::uint64_t;

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;
    // False when the voice cannot start (no free channel); it then never sounds.
    virtual bool start(VoiceId voice, const ClipRef& clip, float gain, bool loop) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setGain(VoiceId voice, float gain) = 0;
    virtual bool isPlaying(VoiceId voice) const = 0;
};

}  // namespace eng
