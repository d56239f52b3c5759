// The scene's sound manager: stored volumes, sliders and the mixer level,
// named effects, the repeating music and the one-live-manager rule.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Slider.h"
#include "meta/Prefs.h"
#include "meta/SoundManager.h"
#include "meta/SoundManagerPrefs.h"
#include "tests/meta/ScreenTestSupport.h"

namespace meta {
namespace {

// Checks how a SoundManager sets up its two sources, keeps volumes in step with sliders and prefs,
// and picks what to play, all on the null audio backend with silent clips. A case builds a
// manager, fills in its lists or stored volumes, and only then steps a frame, since the start-up
// that reads them runs in that step. Later frames let clips run out and the repeating check fire.
// The static instance ties the managers together, so a second one does not survive beside a live
// first.
eng::ClipRef clip(const std::string& name, float seconds) {
    return std::make_shared<const eng::AudioClip>(
        eng::AudioClip::silent(name, 1, std::size_t(seconds * float(eng::AudioClip::kSampleRate))));
}

class SoundManagerTest : public test::ScreenFixture {
protected:
    // Leaves the first step to the caller, so lists and clips can still be filled in before the
    // manager starts. The name prefixes the slider objects, which keeps two managers' sliders
    // apart.
    SoundManager& make(const std::string& name = "Sound") {
        eng::SceneObject& o = scene->createObject(name);
        auto& s = o.addComponent<SoundManager>();
        s.VFX_Slider = &scene->createObject(name + "VfxSlider").addComponent<eng::ui::Slider>();
        s.Music_Slider = &scene->createObject(name + "MusicSlider").addComponent<eng::ui::Slider>();
        s.audioMixer = &audio->mixer();
        return s;
    }
    float mixerDb() const {
        // An impossible level to start from, so a lookup that writes nothing cannot pass for a
        // real reading.
        float db = 1234.0f;
        EXPECT_TRUE(audio->mixer().getFloat("volume", db));
        return db;
    }
};

TEST_F(SoundManagerTest, DefaultsWithoutStoredVolumes) {
    SoundManager& s = make();
    step();
    ASSERT_TRUE(s.VFX && s.Music);
    EXPECT_FLOAT_EQ(s.VFX->volume(), 1.0f);
    EXPECT_FLOAT_EQ(s.Music->volume(), 1.0f);
    EXPECT_FLOAT_EQ(s.VFX_Slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(s.Music_Slider->value(), 1.0f);
    EXPECT_FLOAT_EQ(mixerDb(), 0.0f);
    EXPECT_FALSE(s.VFX->loop() || s.Music->loop() || s.VFX->playOnAwake || s.Music->playOnAwake);
    EXPECT_EQ(SoundManager::instance.get(), &s);
}

TEST_F(SoundManagerTest, StoredVolumesComeBackOnTheNextScene) {
    prefs().setFloat(SoundManagerPrefs::VFX_Volume, 0.5f);
    prefs().setFloat(SoundManagerPrefs::Music_Volume, 0.3f);
    SoundManager& s = make();
    step();
    EXPECT_FLOAT_EQ(s.VFX->volume(), 0.5f);
    EXPECT_FLOAT_EQ(s.VFX_Slider->value(), 0.5f);
    // The effects volume maps linearly to decibels as (v - 1) * 80: 1 gives 0, 0.5 gives -40 and
    // 0.25 gives -60. The music volume has no part in it.
    EXPECT_FLOAT_EQ(mixerDb(), -40.0f);
    EXPECT_FLOAT_EQ(s.Music->volume(), 0.3f);
    EXPECT_FLOAT_EQ(s.Music_Slider->value(), 0.3f);
}

TEST_F(SoundManagerTest, SlidersApplyAndStoreTheirVolume) {
    SoundManager& s = make();
    step();
    s.VFX_Slider->setValue(0.25f);
    EXPECT_FLOAT_EQ(prefs().getFloat(SoundManagerPrefs::VFX_Volume), 0.25f);
    EXPECT_FLOAT_EQ(s.VFX->volume(), 0.25f);
    EXPECT_FLOAT_EQ(mixerDb(), -60.0f);
    EXPECT_FLOAT_EQ(s.Music->volume(), 1.0f);

    s.Music_Slider->setValue(0.4f);
    EXPECT_FLOAT_EQ(prefs().getFloat(SoundManagerPrefs::Music_Volume), 0.4f);
    EXPECT_FLOAT_EQ(s.Music->volume(), 0.4f);
    EXPECT_FLOAT_EQ(s.VFX->volume(), 0.25f);
    EXPECT_FLOAT_EQ(mixerDb(), -60.0f);

    // A muted effects source stores its volume but leaves the mixer alone.
    s.VFX->setMute(true);
    s.VFX_Slider->setValue(0.0f);
    EXPECT_FLOAT_EQ(prefs().getFloat(SoundManagerPrefs::VFX_Volume), 0.0f);
    // Volume 0 applied to the mixer would read -80 dB, so the old -60 shows the level was not
    // touched.
    EXPECT_FLOAT_EQ(mixerDb(), -60.0f);
}

TEST_F(SoundManagerTest, NamedEffectsAndButtonGroups) {
    SoundManager& s = make();
    // Two entries share a name on purpose: one press of Click must start one voice, not one for
    // each match.
    s.VFXs = {{"Click", clip("first", 0.5f)}, {"Click", clip("second", 0.5f)}, {"Coin", clip("coin", 0.5f)}};
    auto& a = scene->createObject("A").addComponent<eng::ui::Button>();
    auto& b = scene->createObject("B").addComponent<eng::ui::Button>();
    s.buttonAddListeners = {{"Click", {&a, &b}}};
    step();
    EXPECT_EQ(s.VFX->activeVoiceCount(), 0);
    s.PlaySound("click", 1.0f);  // case matters
    s.PlaySound("Nothing", 1.0f);
    EXPECT_EQ(s.VFX->activeVoiceCount(), 0);
    press(a);
    press(b);
    s.PlaySound("Coin", 0.5f);
    EXPECT_EQ(s.VFX->activeVoiceCount(), 3) << "effects overlap";
}

TEST_F(SoundManagerTest, FirstAutomaticEntryIsTheLoopingTrack) {
    SoundManager& s = make();
    s.WillLoop = true;
    s.Musics = {{clip("intro", 1.0f), false}, {clip("B", 1.0f), true}, {clip("C", 1.0f), true}};
    step();
    ASSERT_TRUE(s.Music->clip);
    EXPECT_EQ(s.Music->clip->name(), "B");
    EXPECT_EQ(s.currentMusic, 1);
    // Halfway through each of the next lengths the track plays again.
    runFor(0.5);
    // Samples fall about 0.5, 1.5, 2.5 and 3.5 s into a clip that lasts 1 s, so each one after the
    // first needs another restart.
    for (int round = 0; round < 4; ++round) {
        EXPECT_TRUE(s.Music->isPlaying()) << round;
        EXPECT_EQ(s.Music->clip->name(), "B");
        runFor(1.0);
    }
    EXPECT_TRUE(s.isInvoking(&SoundManager::CheckAndPlayMusic));
}

TEST_F(SoundManagerTest, NoMusicWithoutLoopingOrAutomaticEntries) {
    // WillLoop keeps its default here, so even an automatic entry is not started and no check is
    // scheduled.
    SoundManager& quiet = make("Quiet");
    quiet.Musics = {{clip("B", 1.0f), true}};
    step();
    EXPECT_FALSE(quiet.Music->isPlaying());
    EXPECT_FALSE(quiet.isInvoking(&SoundManager::CheckAndPlayMusic));

    // The first manager must be gone before the next starts, or the newcomer would remove itself
    // as a duplicate.
    quiet.object().destroy();
    step();
    SoundManager& s = make("Manual");
    s.WillLoop = true;
    s.Musics = {{clip("A", 1.0f), false}};
    step();
    EXPECT_FALSE(s.Music->isPlaying());
    EXPECT_TRUE(s.isInvoking(&SoundManager::CheckAndPlayMusic)) << "looked at again every 0.1 s";
}

TEST_F(SoundManagerTest, SecondManagerRemovesItselfAndTheFirstPlaysOn) {
    SoundManager& first = make("First");
    first.WillLoop = true;
    first.Musics = {{clip("B", 1.0f), true}};
    step();
    eng::SceneObject& secondObject = scene->createObject("Second");
    secondObject.addComponent<SoundManager>();
    // A handle turns empty when its object is destroyed, whereas the reference would dangle.
    const eng::Handle<eng::SceneObject> second(&secondObject);
    step();
    step();
    EXPECT_FALSE(second) << "removed with its object";
    EXPECT_EQ(SoundManager::instance.get(), &first);
    EXPECT_TRUE(first.Music->isPlaying());
}

TEST_F(SoundManagerTest, ResultJingleSilencesTheMixerLevel) {
    SoundManager& s = make();
    s.WillLoop = true;
    s.Musics = {{clip("B", 10.0f), true}};
    s.VictorySound = clip("Victory", 2.0f);
    s.FailedSound = clip("Failed", 2.0f);
    step();
    s.GameEnd(true);
    EXPECT_EQ(s.Music->clip->name(), "Victory");
    EXPECT_FALSE(s.Music->loop());
    EXPECT_FLOAT_EQ(mixerDb(), -80.0f);
    s.GameEnd(false);
    EXPECT_EQ(s.Music->clip->name(), "Failed");
    // Twelve seconds outlast both the 2 s jingle and the 10 s track, so a music check left pending
    // from the start would have fired by now.
    runFor(12.0);
    EXPECT_EQ(s.Music->clip->name(), "Failed") << "the music does not cut in after the jingle";
}

}  // namespace
}  // namespace meta
