#pragma once
// The back end on the sound device, through SDL2_mixer. open() initialises
// SDL's audio subsystem and opens the device at 44.1 kHz, 16-bit stereo
// (SDL may grant another format; clips are converted to whatever it grants).
// Each clip is converted once, on first use, into a Mix_Chunk that lives as
// long as the back end; each voice plays on its own mixer channel (32 of
// them), so sources and one-shots overlap. A voice that finds no free
// channel does not start. Gains go to the channel volume (0..128).
// Destruction halts every channel, frees the chunks and closes the device.
// SDL2_mixer's device and channels are process-wide, so only one of these
// may be open at a time. SDL and the mixer are loaded on the first open()
// (MixerApi, SdlApi); without them open() fails and says which is missing.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;

namespace eng {

struct MixerApi;
struct SdlApi;

class SdlAudioBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // The opened back end, or null with the reason in `error`.
    static std::unique_ptr<SdlAudioBackend> open(std::string& error);
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    const char* name() const override { return "SDL2_mixer"; }
    bool start(VoiceId voice, const ClipRef& clip, float gain, bool loop) override;
    void stop(VoiceId voice) override;
    void setGain(VoiceId voice, float gain) override;
    bool isPlaying(VoiceId voice) const override;

    int deviceFrequency() const { return frequency_; }
    int deviceChannels() const { return channels_; }

private:
    struct Chunk {
        ClipRef clip;  // keeps the clip (and so the cache key) alive
        std::vector<unsigned char> buffer;
        Mix_Chunk* chunk = nullptr;
    };
    SdlAudioBackend(const SdlApi& sdl, const MixerApi& mix) : sdl_(&sdl), mix_(&mix) {}
    Mix_Chunk* chunkFor(const ClipRef& clip);
    int channelOf(VoiceId voice) const;

    const SdlApi* sdl_;
    const MixerApi* mix_;
    int frequency_ = 0;
    unsigned short format_ = 0;
    int channels_ = 0;
    std::unordered_map<const AudioClip*, std::unique_ptr<Chunk>> chunks_;
    std::vector<VoiceId> channelVoice_;  // the voice each channel plays (0: none)
};

}  // namespace eng
