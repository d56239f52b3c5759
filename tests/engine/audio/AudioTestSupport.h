#pragma once
// Shared set-up for the sound tests: an engine on a fake clock with an audio
// system on the null back end, and plain test clips of a given length.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace eng::test {

// A mono 440 Hz tone of `seconds`.
inline ClipRef toneClip(const std::string& name, double seconds) {
    const auto frames = static_cast<std::size_t>(std::lround(seconds * AudioClip::kSampleRate));
    std::vector<float> samples(frames);
    for (std::size_t i = 0; i < frames; ++i)
        samples[i] = 0.5f * static_cast<float>(std::sin(6.283185307 * 440.0 * static_cast<double>(i) / AudioClip::kSampleRate));
    return std::make_shared<const AudioClip>(name, 1, std::move(samples));
}

struct AudioFixture : EngineFixture {
    AudioFixture() : audio(engine.addSystem<AudioSystem>(engine, AudioSystem::Backend::Null)) {}

    AudioSource& source(const std::string& name = "Speaker") {
        auto& s = scene->createObject(name).addComponent<AudioSource>();
        s.playOnAwake = false;
        return s;
    }

    AudioSystem& audio;
};

}  // namespace eng::test
