/*
 * Builds clips from float or int16 samples, converts them back to int16 and measures their level.
 * Both constructors check the layout before deriving the frame count, which is stored apart from
 * the samples so that a silent clip can have a length without data.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace eng {

namespace {
void check(const std::string& name, int channels, std::size_t count) {
    if (channels != 1 && channels != 2)
        throw std::invalid_argument("audio clip '" + name + "': " + std::to_string(channels) +
                                    " channels (1 or 2 allowed)");
    // The channel test above must come first, as a count of 0 would divide by zero here. Five
    // stereo samples throw.
    if (count % static_cast<std::size_t>(channels) != 0)
        throw std::invalid_argument("audio clip '" + name + "': " + std::to_string(count) +
                                    " samples is not a whole number of stereo frames");
}
}  // namespace

AudioClip::AudioClip(std::string name, int channels, std::vector<float> samples)
    : name_(std::move(name)), channels_(channels), samples_(std::move(samples)) {
    check(name_, channels_, samples_.size());
    frames_ = samples_.size() / static_cast<std::size_t>(channels_);
}

AudioClip::AudioClip(std::string name, int channels, const std::vector<std::int16_t>& samples)
    : name_(std::move(name)), channels_(channels) {
    check(name_, channels_, samples.size());
    samples_.reserve(samples.size());
    for (std::int16_t s : samples) samples_.push_back(static_cast<float>(s) / 32768.0f);
    frames_ = samples_.size() / static_cast<std::size_t>(channels_);
}

AudioClip AudioClip::silent(std::string name, int channels, std::size_t frames) {
    AudioClip clip(std::move(name), channels, std::vector<float>{});
    // The empty sample list passed the check as zero frames; the real count is set afterwards, so
    // 44100 frames give a length of 1 s.
    clip.frames_ = frames;
    return clip;
}

std::vector<std::int16_t> AudioClip::toInt16() const {
    std::vector<std::int16_t> out;
    out.reserve(samples_.size());
    for (float s : samples_) {
        const float c = std::clamp(s, -1.0f, 1.0f);
        // Full scale 1.0 gives 32768, one more than int16 holds, so it is capped at 32767; -1.0
        // fits exactly as -32768.
        out.push_back(static_cast<std::int16_t>(std::lround(std::min(c * 32768.0f, 32767.0f))));
    }
    return out;
}

float AudioClip::peak() const {
    float p = 0.0f;
    for (float s : samples_) p = std::max(p, std::fabs(s));
    return p;
}

float AudioClip::rms() const {
    // Avoids 0 / 0 for a clip without samples.
    if (samples_.empty()) return 0.0f;
    double sum = 0.0;
    for (float s : samples_) sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples_.size())));
}

}  // namespace eng
