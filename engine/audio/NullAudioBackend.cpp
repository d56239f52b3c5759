/*
 * Imitates playback with a clock: each voice stores the time its clip would end, and whether it
 * still sounds is worked out when asked.
 */
#include "engine/audio/NullAudioBackend.h"

namespace eng {

bool NullAudioBackend::start(VoiceId voice, const ClipRef& clip, float gain, bool loop) {
    if (!clip || clip->frames() == 0) return false;
    // 22050 frames at 44100 Hz, started at 10.0 s, end at 10.5 s.
    voices_[voice] = Voice{now_() + static_cast<double>(clip->frames()) / AudioClip::kSampleRate, loop, gain};
    return true;
}

void NullAudioBackend::setGain(VoiceId voice, float gain) {
    if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}

bool NullAudioBackend::isPlaying(VoiceId voice) const {
    const auto it = voices_.find(voice);
    if (it == voices_.end()) return false;
    return it->second.loop || now_() < it->second.end;
}

float NullAudioBackend::gain(VoiceId voice) const {
    const auto it = voices_.find(voice);
    return it == voices_.end() ? 0.0f : it->second.gain;
}

}  // namespace eng
