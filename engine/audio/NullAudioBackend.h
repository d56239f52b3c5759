#pragma once
// The back end without a sound device (headless runs, and windowed runs whose
// device cannot be opened). It plays nothing but keeps the state a device
// would: a voice sounds from its start until its clip's length has passed on
// the given clock (the engine's real time, so time scale 0 does not hold it),
// a looping voice until it is stopped, and any number of voices overlap.
// A clip of length 0 never sounds.
#include <functional>
#include <memory>
#include <memory_resource>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace eng {

class NullAudioBackend final : public AudioBackend {
public:
    explicit NullAudioBackend(std::function<double()> now) : now_(std::move(now)) {}

    const char* name() const override { return "null"; }
    bool start(VoiceId voice, const ClipRef& clip, float gain, bool loop) override;
    void stop(VoiceId voice) override { voices_.erase(voice); }
    void setGain(VoiceId voice, float gain) override;
    bool isPlaying(VoiceId voice) const override;

    // The gain last given to a voice (0 for an unknown one).
    float gain(VoiceId voice) const;

private:
    struct Voice {
        double end;
        bool loop;
        float gain;
    };
    std::function<double()> now_;
    // Voice nodes come from a pool that keeps what finished voices freed, so
    // a sound started in steady play allocates nothing (the pool is held by
    // pointer so that moving this keeps the map's resource where it is).
    std::unique_ptr<std::pmr::unsynchronized_pool_resource> voicePool_ =
        std::make_unique<std::pmr::unsynchronized_pool_resource>();
    std::pmr::unordered_map<VoiceId, Voice> voices_{voicePool_.get()};
};

}  // namespace eng
