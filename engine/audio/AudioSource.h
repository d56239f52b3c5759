#pragma once
// An audio source: a component that plays clips through the audio system.
//
//   play()              plays `clip` from its start (restarting it if it
//                       already plays), looping when loop() is set;
//   stop()              stops that playing (one-shots go on);
//   playOneShot(c, k)   plays clip c once at volume × k, overlapping whatever
//                       this source already plays; any number can overlap;
//   isPlaying()         whether the clip started by play() still sounds: until
//                       its length has passed in real time, or until stopped
//                       when looping (one-shots do not count);
//   activeVoiceCount()  that playing plus the one-shots still sounding.
//
// volume (0..1, clamped) and mute apply at once to everything the source
// plays; loop and clip take effect at the next play(). `outputGroup` routes
// the source through the mixer's effects or music group (set it before
// playing). `reverbZoneMix` is kept for content to read: neither back end
// has reverb. With `playOnAwake` the source plays `clip` whenever it is
// enabled (created active, or re-activated); disabling or destroying the
// source stops all it plays, and a source that is not enabled (or whose
// object is inactive) plays nothing: play and playOneShot log and return.
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"

namespace eng {

class AudioSource : public Component {
public:
    ClipRef clip;
    bool playOnAwake = true;
    float reverbZoneMix = 1.0f;
    AudioGroup outputGroup = AudioGroup::Effects;

    float volume() const { return volume_; }
    void setVolume(float volume);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool loop() const { return loop_; }
    void setLoop(bool loop) { loop_ = loop; }

    void play();
    void stop();
    void playOneShot(const ClipRef& oneShot, float volumeScale = 1.0f);
    bool isPlaying() const;
    int activeVoiceCount() const;
    // The gain the clip started by play() sounds at now: volume, mute and the
    // mixer's group gain together (0 when it is not playing).
    float effectiveVolume() const;
    // The clip's length in seconds (0 without a clip).
    float clipLength() const { return clip ? clip->length() : 0.0f; }

    void onEnable() override;
    void onDisable() override;

private:
    struct OneShot {
        VoiceId voice;
        float scale;
    };
    float gain(float scale) const { return mute_ ? 0.0f : volume_ * scale; }
    bool canPlay() const;
    void pushGains();
    void stopAll();

    float volume_ = 1.0f;
    bool mute_ = false;
    bool loop_ = false;
    VoiceId main_ = 0;
    std::vector<OneShot> oneShots_;
};

}  // namespace eng
