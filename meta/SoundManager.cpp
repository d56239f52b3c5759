/*
 * Sets up the scene's sound on the first frame, then works through event listeners and delayed
 * calls. The start-up order matters: the instance is claimed first, and the sources must exist
 * before the settings and stored volumes are applied to them. Slider changes reach the source and
 * the prefs, and for effects the mixer too. Music keeps going because its function schedules
 * itself again after each clip, until the end jingle cancels that chain.
 */
#include "meta/SoundManager.h"

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "meta/Prefs.h"
#include "meta/SoundManagerPrefs.h"

namespace meta {

namespace {
// In seconds; the wait before looking for music again when there is none to play or the clip has
// no length.
constexpr float kNoMusicRetry = 0.1f;
}

void SoundManager::onFirstFrame() {
    // A duplicate stops here, before it adds sources and a second set of listeners.
    if (!SingletonCheck()) return;
    AddComponents();
    SetSettings();
    AddListeners();
    CheckAndPlayMusic();
    AddListenersToButton();
    SetValues();
}

bool SoundManager::SingletonCheck() {
    if (SoundManager* live = instance.get(); live && live != this) {
        object().destroy();
        return false;
    }
    instance = this;
    return true;
}

void SoundManager::AddComponents() {
    VFX = &object().addComponent<eng::AudioSource>();
    Music = &object().addComponent<eng::AudioSource>();
    Music->outputGroup = eng::AudioGroup::Music;
}

void SoundManager::SetSettings() {
    for (eng::AudioSource* source : {VFX.get(), Music.get()}) {
        source->playOnAwake = false;
        source->setLoop(false);
        source->reverbZoneMix = 0.0f;
    }
}

SoundManager::~SoundManager() {
    // A slider torn down first (the scene's objects go in no set order) took
    // its event with it: there is nothing left to leave.
    if (!VFX_Slider) vfxSlider_.release();
    if (!Music_Slider) musicSlider_.release();
}

// The subscriptions are kept in members because the destructor has to release them when their
// slider is already gone. Each callback tests its handle before touching this component.
void SoundManager::AddListeners() {
    const eng::Handle<SoundManager> self(this);
    if (VFX_Slider)
        vfxSlider_ = VFX_Slider->onValueChanged.subscribe(eng::BasicAction<float>(this, [self](float v) {
            if (self) self->ChangeVolume(SoundType::VFX, v);
        }));
    if (Music_Slider)
        musicSlider_ = Music_Slider->onValueChanged.subscribe(eng::BasicAction<float>(this, [self](float v) {
            if (self) self->ChangeVolume(SoundType::Music, v);
        }));
}

void SoundManager::AddListenersToButton() {
    const eng::Handle<SoundManager> self(this);
    // Each listener holds its own copy of the group's name, so it does not depend on the group
    // staying in place.
    for (const ButtonAddListeners& group : buttonAddListeners)
        for (const eng::Handle<eng::ui::Button>& button : group.buttons)
            if (button)
                button->onClick.addListener(eng::Action(this, [self, name = group.Name] {
                    if (self) self->PlaySound(name, 1.0f);
                }));
}

void SoundManager::SetValues() {
    const float vfx = SoundManagerPrefs::GetVolume(SoundManagerPrefs::VFX_Volume);
    VFX->setVolume(vfx);
    if (VFX_Slider) VFX_Slider->setValue(vfx);
    // The mixer follows the effects volume alone: 0.75 gives (0.75 - 1) x 80 = -20 dB, and 1 gives
    // 0 dB.
    setMixer(mixerLevel(vfx));
    const float music = SoundManagerPrefs::GetVolume(SoundManagerPrefs::Music_Volume);
    Music->setVolume(music);
    if (Music_Slider) Music_Slider->setValue(music);
}

// A mixer set by the scene wins over the audio system's; with neither, the call does nothing.
void SoundManager::setMixer(float decibels) {
    eng::AudioMixer* mixer = audioMixer.get();
    if (!mixer)
        if (auto* audio = engine().system<eng::AudioSystem>()) mixer = &audio->mixer();
    if (mixer) mixer->setFloat(eng::AudioMixer::kVolume, decibels);
}

// The volume is stored even when its source is gone, so the player's setting is not lost.
void SoundManager::ChangeVolume(SoundType soundType, float Volume) {
    switch (soundType) {
    case SoundType::Music:
        if (Music) Music->setVolume(Volume);
        prefs().setFloat(SoundManagerPrefs::Music_Volume, Volume);
        break;
    case SoundType::VFX:
        if (VFX) VFX->setVolume(Volume);
        prefs().setFloat(SoundManagerPrefs::VFX_Volume, Volume);
        // While effects are muted the mixer level is left as it is; only the source and the stored
        // value change.
        if (VFX && !VFX->mute()) setMixer(mixerLevel(VFX->volume()));
        break;
    }
}

// The first entry with the name wins, and an unknown name plays nothing.
void SoundManager::PlaySound(const std::string& name, float volumeMultiplier) {
    if (!VFX) return;
    for (const SoundList& entry : VFXs)
        if (entry.CallingName == name) {
            VFX->playOneShot(entry.Clip, volumeMultiplier);
            return;
        }
}

void SoundManager::CheckAndPlayMusic() {
    if (!WillLoop || Musics.empty() || !Music) return;
    // Drops a call still pending, so calling this directly does not leave two repeat chains
    // running.
    cancelInvoke(&SoundManager::CheckAndPlayMusic);
    if (currentMusic > int(Musics.size()) - 1 || currentMusic < 0) currentMusic = 0;
    while (currentMusic < int(Musics.size()) && !Musics[std::size_t(currentMusic)].playAutomatic) ++currentMusic;
    // No automatic track from currentMusic onwards. The index now equals the size, so the retry
    // wraps to 0: with three tracks of which only the first is automatic, starting at 1 runs to 3,
    // then the next call plays track 0.
    if (currentMusic >= int(Musics.size())) {
        invoke(&SoundManager::CheckAndPlayMusic, kNoMusicRetry);
        return;
    }
    // currentMusic is not advanced after playing, so the next call picks the same track again if
    // it is still automatic.
    Music->clip = Musics[std::size_t(currentMusic)].Clip;
    Music->play();
    const float length = Music->clipLength();
    // A clip without length would repeat every frame.
    invoke(&SoundManager::CheckAndPlayMusic, length > 0.0f ? length : kNoMusicRetry);
}

void SoundManager::GameEnd(bool IsWon) {
    if (!Music) return;
    // The jingle ends the scene's music: a pending repeat would cut it off.
    cancelInvoke(&SoundManager::CheckAndPlayMusic);
    Music->clip = IsWon ? VictorySound : FailedSound;
    Music->setLoop(false);
    Music->play();
    // The mixer stays at its lowest level until an effects volume is applied again.
    setMixer(eng::AudioMixer::kMinDecibels);
}

}  // namespace meta
