/*
 * Keeps decibel levels in one parameter list that setFloat writes by name and groupGain turns into
 * a linear gain per group. Accepted writes raise the version, even when the value stays the same.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

AudioMixer::AudioMixer() { parameters_.push_back({std::string(kVolume), AudioGroup::Effects, 0.0f}); }

const AudioMixer::Parameter* AudioMixer::find(std::string_view name) const {
    for (const auto& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool AudioMixer::setFloat(std::string_view name, float decibels) {
    Parameter* p = nullptr;
    for (auto& candidate : parameters_)
        if (candidate.name == name) p = &candidate;
    if (!p) {
        Log::debug("AUDIO: the mixer exposes no parameter '{}'", name);
        return false;
    }
    // NaN has to be refused here because clamp would let it through; infinities are clamped to the
    // range ends.
    if (std::isnan(decibels)) {
        Log::debug("AUDIO: mixer parameter '{}' set to NaN; kept at {} dB", name, p->decibels);
        return false;
    }
    p->decibels = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    ++version_;
    return true;
}

bool AudioMixer::getFloat(std::string_view name, float& decibels) const {
    const Parameter* p = find(name);
    if (!p) {
        Log::debug("AUDIO: the mixer exposes no parameter '{}'", name);
        return false;
    }
    decibels = p->decibels;
    return true;
}

// Multiplying gains equals adding their decibels. A group without parameters keeps the starting
// gain of 1.
float AudioMixer::groupGain(AudioGroup group) const {
    float gain = 1.0f;
    for (const auto& p : parameters_)
        if (p.group == group) gain *= decibelsToGain(p.decibels);
    return gain;
}

float AudioMixer::decibelsToGain(float decibels) {
    // The formula alone would give 0.0001 at -80 dB, not silence. Above that, -20 dB gives 0.1 and
    // +20 dB gives 10.
    if (decibels <= kMinDecibels) return 0.0f;
    return std::pow(10.0f, decibels / 20.0f);
}

}  // namespace eng
