/*
 * Plays voices on SDL2_mixer channels. open() sets up the libraries, the audio subsystem and the
 * device in that order, and the destructor takes the last two down in reverse. start() gets a
 * converted chunk from the cache, lets the mixer pick a channel and records the voice there; the
 * other voice calls find their channel by searching that record. An entry of 0 marks a channel
 * with no voice, so voice ids must not be 0.
 */
#include "engine/audio/SdlAudioBackend.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/MixerApi.h"
#include "engine/core/Log.h"
#include "engine/platform/SdlApi.h"

namespace eng {

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open(std::string& error) {
    std::string why;
    const SdlApi* sdl = SdlApi::open(&why);
    if (!sdl) {
        error = "SDL audio: " + why;
        return nullptr;
    }
    const MixerApi* mix = MixerApi::open(&why);
    if (!mix) {
        error = "mixer: " + why;
        return nullptr;
    }
    if (sdl->InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("SDL audio: ") + sdl->GetError();
        return nullptr;
    }
    if (mix->OpenAudio(AudioClip::kSampleRate, AUDIO_S16SYS, 2, 1024) != 0) {
        error = std::string("mixer: ") + sdl->GetError();
        // Undoes the InitSubSystem above, since no back end exists yet whose destructor would do
        // it.
        sdl->QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend(*sdl, *mix));
    Uint16 format = 0;
    mix->QuerySpec(&backend->frequency_, &format, &backend->channels_);
    backend->format_ = format;
    mix->AllocateChannels(kChannels);
    backend->channelVoice_.assign(kChannels, 0);
    return backend;
}

SdlAudioBackend::~SdlAudioBackend() {
    // Channels are halted first because they may still be reading the chunk buffers released
    // below.
    mix_->HaltChannel(-1);
    for (auto& [clip, c] : chunks_)
        if (c->chunk) mix_->FreeChunk(c->chunk);  // a quick-loaded chunk leaves its buffer to us
    chunks_.clear();
    mix_->CloseAudio();
    sdl_->QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns null on failure and caches nothing then, so the next start tries the conversion again.
Mix_Chunk* SdlAudioBackend::chunkFor(const ClipRef& clip) {
    if (auto it = chunks_.find(clip.get()); it != chunks_.end()) return it->second->chunk;
    auto entry = std::make_unique<Chunk>();
    entry->clip = clip;
    const std::vector<std::int16_t> pcm = clip->toInt16();
    const int srcBytes = static_cast<int>(pcm.size() * sizeof(std::int16_t));
    SDL_AudioCVT cvt;
    const int built = sdl_->BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), AudioClip::kSampleRate,
                                           format_, static_cast<Uint8>(channels_), frequency_);
    if (built < 0) {
        Log::error("AUDIO: cannot convert clip '{}' for the device: {}", clip->name(), sdl_->GetError());
        return nullptr;
    }
    cvt.len = srcBytes;
    // ConvertAudio works in place and may need more room than the source: 1000 bytes with a
    // len_mult of 4 need 4000.
    entry->buffer.resize(static_cast<std::size_t>(srcBytes) * static_cast<std::size_t>(std::max(1, cvt.len_mult)));
    std::memcpy(entry->buffer.data(), pcm.data(), static_cast<std::size_t>(srcBytes));
    int length = srcBytes;
    // 0 means the formats already match and the bytes are used as copied.
    if (built > 0) {
        cvt.buf = entry->buffer.data();
        if (sdl_->ConvertAudio(&cvt) != 0) {
            Log::error("AUDIO: cannot convert clip '{}' for the device: {}", clip->name(), sdl_->GetError());
            return nullptr;
        }
        length = cvt.len_cvt;
    }
    entry->chunk = mix_->QuickLoad_RAW(entry->buffer.data(), static_cast<Uint32>(length));
    if (!entry->chunk) {
        Log::error("AUDIO: cannot load clip '{}' into the mixer: {}", clip->name(), sdl_->GetError());
        return nullptr;
    }
    Mix_Chunk* chunk = entry->chunk;
    // The chunk points into entry->buffer; moving the unique_ptr leaves that buffer where it is.
    chunks_.emplace(clip.get(), std::move(entry));
    return chunk;
}

int SdlAudioBackend::channelOf(VoiceId voice) const {
    for (std::size_t i = 0; i < channelVoice_.size(); ++i)
        if (channelVoice_[i] == voice) return static_cast<int>(i);
    return -1;
}

bool SdlAudioBackend::start(VoiceId voice, const ClipRef& clip, float gain, bool loop) {
    if (!clip || clip->frames() == 0) return false;
    Mix_Chunk* chunk = chunkFor(clip);
    if (!chunk) return false;
    // The first -1 asks for a free channel, a loop count of -1 repeats until halted, and the last
    // -1 sets no time limit.
    const int channel = mix_->PlayChannelTimed(-1, chunk, loop ? -1 : 0, -1);
    if (channel < 0 || channel >= static_cast<int>(channelVoice_.size())) {
        Log::debug("AUDIO: no free channel for clip '{}'", clip->name());
        return false;
    }
    channelVoice_[static_cast<std::size_t>(channel)] = voice;
    // A channel keeps its volume from the voice before, so it is set at each start; a gain of 0.5
    // becomes 64 of 128.
    mix_->Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    return true;
}

void SdlAudioBackend::stop(VoiceId voice) {
    const int channel = channelOf(voice);
    if (channel < 0) return;
    mix_->HaltChannel(channel);
    channelVoice_[static_cast<std::size_t>(channel)] = 0;
}

void SdlAudioBackend::setGain(VoiceId voice, float gain) {
    const int channel = channelOf(voice);
    if (channel >= 0) mix_->Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

bool SdlAudioBackend::isPlaying(VoiceId voice) const {
    const int channel = channelOf(voice);
    // A finished channel keeps its voice id until stop() or reuse, so the mixer must be asked as
    // well.
    return channel >= 0 && mix_->Playing(channel) != 0;
}

}  // namespace eng
