#pragma once
// The scene's sound: an effects source and a music source made on its own
// object, named effects played on request and on configured button presses,
// the scene's music repeated through delayed calls, the two volume sliders
// with their stored values, and the mixer's "volume" level driven from the
// effects volume as (volume - 1) x 80 dB. One is live at a time (`instance`);
// a second one in the scene removes its object on its first frame.
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "meta/ButtonAddListeners.h"
#include "meta/MusicList.h"
#include "meta/SoundList.h"

namespace eng {
class AudioMixer;
class AudioSource;
namespace ui {
class Slider;
}
}  // namespace eng

namespace meta {

enum class SoundType { VFX = 0, Music = 1 };

class SoundManager : public eng::Component {
public:
    static inline eng::SceneStatic<eng::Handle<SoundManager>> instance;

    ~SoundManager() override;

    // Fields in declared order (set by scene content).
    eng::Handle<eng::AudioSource> VFX;
    eng::Handle<eng::AudioSource> Music;
    int currentMusic = 0;
    eng::Handle<eng::ui::Slider> Music_Slider;
    bool WillLoop = false;
    std::vector<MusicList> Musics;
    eng::ClipRef VictorySound;
    eng::ClipRef FailedSound;
    eng::Handle<eng::ui::Slider> VFX_Slider;
    std::vector<SoundList> VFXs;
    std::vector<ButtonAddListeners> buttonAddListeners;
    // Unset: the engine's mixer.
    eng::Handle<eng::AudioMixer> audioMixer;

    void onFirstFrame() override;

    void PlaySound(const std::string& name, float volumeMultiplier);
    void GameEnd(bool IsWon);
    void ChangeVolume(SoundType soundType, float Volume);
    void CheckAndPlayMusic();

    // The mixer level for an effects volume.
    static float mixerLevel(float volume) { return (volume - 1.0f) * 80.0f; }

private:
    bool SingletonCheck();
    void AddComponents();
    void SetSettings();
    void AddListeners();
    void AddListenersToButton();
    void SetValues();
    void setMixer(float decibels);

    eng::Subscription vfxSlider_;
    eng::Subscription musicSlider_;
};

}  // namespace meta
