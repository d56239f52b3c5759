/*
 * Sits between the audio sources and one back end: play() hands out a voice id, and the table maps
 * each id to its group and source gain so that the mixed gain can be worked out again later. Mixer
 * changes are noticed by comparing version numbers, so they wait for the next frame, voice start
 * or source gain change. Finished voices leave the table in the sweeps made by beginFrame() and
 * play().
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace eng {

AudioSystem::AudioSystem(Engine& engine, Backend backend, ClipLibrary clips)
    : engine_(&engine), clips_(std::move(clips)) {
    const bool tryDevice = backend == Backend::Device || (backend == Backend::Automatic && !engine.headless());
    if (tryDevice) {
        std::string error;
        backend_ = SdlAudioBackend::open(error);
        if (backend_) {
            usingDevice_ = true;
            clips_.prepareAll();  // synthesised now rather than at the first sound of play
            Log::debug("AUDIO: sound device open");
        } else {
            Log::error("AUDIO: cannot open the sound device ({}); playing on the null back end", error);
        }
    }
    if (!backend_ && !tryDevice) Log::debug("AUDIO: no sound device wanted; playing on the null back end");
    // Also reached when the device failed to open, so backend_ is set from here on.
    if (!backend_) {
        backend_ = std::make_unique<NullAudioBackend>([e = engine_] { return e->time().realtimeSinceStartup(); });
        clips_.setSynthesis(false);  // nothing is heard: lengths are all that count
    }
    appliedMixer_ = mixer_.version();
}

AudioSystem::~AudioSystem() {
    voices_.clear();
    backend_.reset();
}

AudioSystem& AudioSystem::of(Engine& engine) {
    if (AudioSystem* s = engine.system<AudioSystem>()) return *s;
    Log::error("AUDIO: no audio system registered with the engine");
    throw std::logic_error("no AudioSystem registered with the engine");
}

VoiceId AudioSystem::play(const ClipRef& clip, AudioGroup group, float sourceGain, bool loop) {
    if (!clip) return 0;
    dropFinished();
    applyMixer();
    // The id is used up even if the start fails, so a later voice never gets it again.
    const VoiceId id = nextVoice_++;
    const Voice v{group, sourceGain};
    if (!backend_->start(id, clip, mixedGain(v), loop)) return 0;
    voices_.emplace(id, v);
    return id;
}

void AudioSystem::stop(VoiceId voice) {
    // An unknown or already dropped id does nothing, so a source may stop an id whose sound has
    // ended.
    if (voices_.erase(voice) > 0) backend_->stop(voice);
}

void AudioSystem::setSourceGain(VoiceId voice, float sourceGain) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    applyMixer();
    it->second.sourceGain = sourceGain;
    // Source gain 0.5 under a group gain of 0.8 reaches the back end as 0.4.
    backend_->setGain(voice, mixedGain(it->second));
}

bool AudioSystem::isPlaying(VoiceId voice) const { return voices_.contains(voice) && backend_->isPlaying(voice); }

float AudioSystem::voiceGain(VoiceId voice) const {
    const auto it = voices_.find(voice);
    if (it == voices_.end() || !backend_->isPlaying(voice)) return 0.0f;
    return mixedGain(it->second);
}

int AudioSystem::activeVoiceCount() const {
    return static_cast<int>(
        std::count_if(voices_.begin(), voices_.end(), [this](const auto& kv) { return backend_->isPlaying(kv.first); }));
}

void AudioSystem::applyMixer() {
    if (appliedMixer_ == mixer_.version()) return;
    appliedMixer_ = mixer_.version();
    for (const auto& [id, v] : voices_) backend_->setGain(id, mixedGain(v));
}

void AudioSystem::dropFinished() {
    for (auto it = voices_.begin(); it != voices_.end();) {
        if (backend_->isPlaying(it->first)) {
            ++it;
            continue;
        }
        // Copied first, since erasing destroys the node that holds the key.
        const VoiceId id = it->first;
        it = voices_.erase(it);
        // The back end keeps its record of a finished voice until told to stop it.
        backend_->stop(id);
    }
}

void AudioSystem::beginFrame() {
    // Dropping first spares finished voices a needless gain update.
    dropFinished();
    applyMixer();
}

}  // namespace eng
