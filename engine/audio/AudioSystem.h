#pragma once
// The audio system: the engine system that owns the sound back end, the
// mixer and the library of clips the game handed it (made at start-up with a
// sound device; on the null back end only silent stand-ins of the clips'
// lengths are made, since nothing is heard), and keeps the table of voices
// that AudioSources play.
//
// Back end: Automatic picks the device (SDL2_mixer) in a windowed engine and
// the null back end in a headless one; Device insists on trying the device;
// Null never touches it. A device that cannot be opened is logged
// ("AUDIO: ...") and replaced by the null back end, which keeps the same
// state by the engine's real time, so the game never depends on a sound card.
//
// Gains: a voice sounds at its source's gain (volume, 0 when muted, times a
// one-shot's volume scale) times the mixer's gain for the source's output
// group. Mixer changes reach playing voices at the next frame's start (and
// at once for voices started or re-gained after the change). Finished voices
// are dropped at the start of each frame and before each new voice.
//
// AudioSystem::of(engine) returns the registered system. The composition
// root (or a test) registers it; an engine without one is a programmer
// error: "AUDIO: no audio system registered" is logged and std::logic_error
// thrown. Main thread only.
#include <memory>
#include <memory>
#include <memory_resource>
#include <unordered_map>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/EngineSystem.h"

namespace eng {

class Engine;

class AudioSystem : public EngineSystem {
public:
    enum class Backend { Automatic, Device, Null };

    explicit AudioSystem(Engine& engine, Backend backend = Backend::Automatic, ClipLibrary clips = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& of(Engine& engine);

    const char* backendName() const { return backend_->name(); }
    bool usingDevice() const { return usingDevice_; }
    AudioMixer& mixer() { return mixer_; }
    ClipLibrary& clips() { return clips_; }

    // ---- voices (used by AudioSource) ----
    // 0 when the voice could not start.
    VoiceId play(const ClipRef& clip, AudioGroup group, float sourceGain, bool loop);
    void stop(VoiceId voice);
    void setSourceGain(VoiceId voice, float sourceGain);
    bool isPlaying(VoiceId voice) const;
    // The gain the voice sounds at now (source gain × mixer), 0 when it is not playing.
    float voiceGain(VoiceId voice) const;
    int activeVoiceCount() const;

    void beginFrame() override;

private:
    struct Voice {
        AudioGroup group;
        float sourceGain;
    };
    void applyMixer();
    void dropFinished();
    float mixedGain(const Voice& v) const { return v.sourceGain * mixer_.groupGain(v.group); }

    Engine* engine_;
    std::unique_ptr<AudioBackend> backend_;
    bool usingDevice_ = false;
    AudioMixer mixer_;
    ClipLibrary clips_;
    // Voice nodes come from a pool that keeps what finished voices freed, so
    // a sound started in steady play allocates nothing (the pool is held by
    // pointer so that moving this keeps the map's resource where it is).
    std::unique_ptr<std::pmr::unsynchronized_pool_resource> voicePool_ =
        std::make_unique<std::pmr::unsynchronized_pool_resource>();
    std::pmr::unordered_map<VoiceId, Voice> voices_{voicePool_.get()};
    VoiceId nextVoice_ = 1;
    std::uint64_t appliedMixer_ = 0;
};

}  // namespace eng
