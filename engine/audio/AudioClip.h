#pragma once
// A sound clip: PCM samples at 44.1 kHz, mono or stereo (interleaved left,
// right), held as floats in −1..1. Clips are shared, immutable assets
// (ClipRef); sources and the back ends keep them alive while they use them.
// int16 input is converted on construction; toInt16 clamps and rounds.
// A clip with a channel count other than 1 or 2, or a sample count that is
// not a whole number of frames, is a programmer error (std::invalid_argument).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class AudioClip {
public:
    static constexpr int kSampleRate = 44100;

    AudioClip(std::string name, int channels, std::vector<float> samples);
    AudioClip(std::string name, int channels, const std::vector<std::int16_t>& samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return kSampleRate; }
    std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(kSampleRate); }  // seconds
    const std::vector<float>& samples() const { return samples_; }

    std::vector<std::int16_t> toInt16() const;
    float peak() const;  // largest absolute sample
    float rms() const;   // root mean square over all samples

private:
    std::string name_;
    int channels_;
    std::vector<float> samples_;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace eng
