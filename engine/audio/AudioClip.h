#pragma once
// A sound clip: PCM samples at 44.1 kHz, mono or stereo (interleaved left,
// right), held as floats in −1..1. Clips are shared, immutable assets
// (ClipRef); sources and the back ends keep them alive while they use them.
// int16 input is converted on construction; toInt16 clamps and rounds.
// A silent stand-in has a length but no sample data (what the null back end
// plays: it only keeps time), so making one costs nothing.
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
    static AudioClip silent(std::string name, int channels, std::size_t frames);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int sampleRate() const { return kSampleRate; }
    std::size_t frames() const { return frames_; }
    float length() const { return static_cast<float>(frames()) / static_cast<float>(kSampleRate); }  // seconds
    const std::vector<float>& samples() const { return samples_; }  // empty for a silent stand-in

    std::vector<std::int16_t> toInt16() const;
    float peak() const;  // largest absolute sample
    float rms() const;   // root mean square over all samples

private:
    std::string name_;
    int channels_;
    std::vector<float> samples_;
    std::size_t frames_ = 0;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace eng
