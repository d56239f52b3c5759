#pragma once
// The audio mixer: two output groups (effects and music) and the float
// parameters it exposes by name. One parameter is exposed: "volume", the
// effects group's level in decibels (0 dB = unchanged, −80 dB = silent;
// values are clamped to −80..+20). The linear gain of a level L is
// 10^(L / 20), and −80 dB or less is silence (gain 0). The music group always
// plays at gain 1.
//
// setFloat and getFloat on a name that is not exposed change nothing, log
// "AUDIO: ..." and return false. The mixer is owned by the AudioSystem
// (one per engine); components refer to it by a weak handle.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"

namespace eng {

enum class AudioGroup { Effects, Music };

class AudioMixer : public Object {
public:
    static constexpr std::string_view kVolume = "volume";
    static constexpr float kMinDecibels = -80.0f;
    static constexpr float kMaxDecibels = 20.0f;

    AudioMixer();

    bool setFloat(std::string_view name, float decibels);
    bool getFloat(std::string_view name, float& decibels) const;

    // The linear gain the mixer applies to a group.
    float groupGain(AudioGroup group) const;
    // Counts changes, so the audio system can tell when to re-apply gains.
    std::uint64_t version() const { return version_; }

    static float decibelsToGain(float decibels);

private:
    struct Parameter {
        std::string name;
        AudioGroup group;
        float decibels;
    };
    const Parameter* find(std::string_view name) const;

    std::vector<Parameter> parameters_;
    std::uint64_t version_ = 0;
};

}  // namespace eng
