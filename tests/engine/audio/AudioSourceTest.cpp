// Sources on the null back end: how long a playing lasts (real time),
// loops, one-shots overlapping, gains, and playing on enable.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace eng::test {
namespace {

class AudioSourceTest : public AudioFixture, public ::testing::Test {};

TEST_F(AudioSourceTest, PlaysUntilTheClipLengthHasPassedInRealTime) {
    for (float timeScale : {1.0f, 0.0f, 3.0f}) {  // real time: the time scale does not matter
        engine.time().setTimeScale(timeScale);
        AudioSource& s = source();
        s.clip = toneClip("Beep", 1.0);
        EXPECT_FLOAT_EQ(s.clipLength(), 1.0f);
        s.play();
        EXPECT_TRUE(s.isPlaying());
        steps(54);  // 0.9 s
        EXPECT_TRUE(s.isPlaying()) << timeScale;
        steps(12);  // 1.1 s
        EXPECT_FALSE(s.isPlaying()) << timeScale;
        EXPECT_EQ(s.activeVoiceCount(), 0);
    }
}

TEST_F(AudioSourceTest, PlayRestartsFromTheStartAndStopEndsIt) {
    AudioSource& s = source();
    s.clip = toneClip("Beep", 1.0);
    s.play();
    steps(48);  // 0.8 s
    s.play();   // from the start again: one voice, a full second more
    EXPECT_EQ(s.activeVoiceCount(), 1);
    steps(48);  // 1.6 s since the first start
    EXPECT_TRUE(s.isPlaying());
    steps(18);  // 1.1 s since the restart
    EXPECT_FALSE(s.isPlaying());

    s.play();
    s.stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingUntilStopped) {
    AudioSource& s = source();
    s.clip = toneClip("Hum", 0.5);
    s.setLoop(true);
    s.play();
    steps(600);  // 10 s
    EXPECT_TRUE(s.isPlaying());
    s.stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndThePlayingClip) {
    AudioSource& s = source();
    s.clip = toneClip("Music", 3.0);
    const ClipRef click = toneClip("Click", 0.5);
    s.play();
    s.playOneShot(click);
    steps(12);  // 0.2 s
    s.playOneShot(click, 0.5f);
    steps(12);  // 0.4 s
    s.playOneShot(click);
    EXPECT_EQ(s.activeVoiceCount(), 4);  // the clip and three clicks
    EXPECT_EQ(audio.activeVoiceCount(), 4);
    steps(8);  // 0.53 s: the first click is over
    EXPECT_EQ(s.activeVoiceCount(), 3);
    steps(12);  // 0.73 s: the second too
    EXPECT_EQ(s.activeVoiceCount(), 2);
    steps(12);  // 0.93 s: only the clip is left
    EXPECT_EQ(s.activeVoiceCount(), 1);
    EXPECT_TRUE(s.isPlaying());

    // A one-shot alone does not make the source "playing".
    s.stop();
    s.playOneShot(click);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.activeVoiceCount(), 1);
}

TEST_F(AudioSourceTest, VolumeMuteAndTheMixerSetWhatIsHeard) {
    AudioSource& effects = source("Effects");
    effects.clip = toneClip("Beep", 5.0);
    AudioSource& music = source("Music");
    music.clip = toneClip("Tune", 5.0);
    music.outputGroup = AudioGroup::Music;
    effects.play();
    music.play();
    EXPECT_FLOAT_EQ(effects.effectiveVolume(), 1.0f);

    effects.setVolume(0.5f);  // applies to what already plays
    EXPECT_FLOAT_EQ(effects.effectiveVolume(), 0.5f);
    audio.mixer().setFloat("volume", -20.0f);  // the effects group only
    step();
    EXPECT_NEAR(effects.effectiveVolume(), 0.05f, 1e-6f);
    EXPECT_FLOAT_EQ(music.effectiveVolume(), 1.0f);

    effects.setMute(true);
    EXPECT_FLOAT_EQ(effects.effectiveVolume(), 0.0f);
    effects.setMute(false);
    EXPECT_NEAR(effects.effectiveVolume(), 0.05f, 1e-6f);

    effects.setVolume(7.0f);  // clamped
    EXPECT_FLOAT_EQ(effects.volume(), 1.0f);
    effects.stop();
    EXPECT_FLOAT_EQ(effects.effectiveVolume(), 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    SceneObject& o = scene->createObject("Engine");
    o.setActive(false);
    auto& s = o.addComponent<AudioSource>();  // playOnAwake is on by default
    s.clip = toneClip("Hum", 2.0);
    s.setLoop(true);
    s.playOneShot(toneClip("Start", 1.0));  // not yet created: nothing sounds
    EXPECT_EQ(audio.activeVoiceCount(), 0);
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    s.playOneShot(toneClip("Cough", 1.0));
    o.setActive(false);  // everything it played stops
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(audio.activeVoiceCount(), 0);
    o.setActive(true);
    EXPECT_TRUE(s.isPlaying());
    o.destroy();
    step();
    EXPECT_EQ(audio.activeVoiceCount(), 0);
}

TEST_F(AudioSourceTest, WithoutAClipNothingPlays) {
    AudioSource& s = source();
    s.play();
    s.playOneShot(nullptr);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.activeVoiceCount(), 0);
    EXPECT_FLOAT_EQ(s.clipLength(), 0.0f);
}

}  // namespace
}  // namespace eng::test
