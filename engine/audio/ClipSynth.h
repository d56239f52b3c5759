#pragma once
// The game's sounds, synthesised in code at start-up (no sound files). Every
// clip is 44.1 kHz; effects are mono, jingles and music stereo. Each call
// builds its clip afresh and deterministically (noise comes from a fixed
// seed), so the same name always sounds the same.
//
//   name         length   what it is
//   Click        0.05 s   a short bright tick for buttons
//   CheckPoint   0.7 s    a two-note bell chime
//   Footstep     0.18 s   a soft low thud of a step
//   EngineHum    2.0 s    a propeller engine's drone; loops seamlessly
//   Wind         4.0 s    gusting filtered noise; loops seamlessly
//   Explosion    2.2 s    a noisy blast with a falling rumble
//   Victory      2.4 s    a rising major arpeggio into a held chord
//   Failure      2.2 s    four falling notes, the last one drooping
//   MusicMenu    8.0 s    calm loop, 120 bpm, C–Am–F–G: melody, bass, pad
//   MusicLevel   7.5 s    lively loop, 128 bpm, Am–F–C–G: melody, pulsing
//                         bass, kick and hi-hat
// The music loops and the two loopable effects end where they begin, so a
// looping source plays them without a click at the seam.
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace eng {

struct ClipSynth {
    static constexpr std::string_view kClick = "Click";
    static constexpr std::string_view kCheckPoint = "CheckPoint";
    static constexpr std::string_view kFootstep = "Footstep";
    static constexpr std::string_view kEngineHum = "EngineHum";
    static constexpr std::string_view kWind = "Wind";
    static constexpr std::string_view kExplosion = "Explosion";
    static constexpr std::string_view kVictory = "Victory";
    static constexpr std::string_view kFailure = "Failure";
    static constexpr std::string_view kMusicMenu = "MusicMenu";
    static constexpr std::string_view kMusicLevel = "MusicLevel";

    static ClipRef click();
    static ClipRef checkPointChime();
    static ClipRef footstep();
    static ClipRef engineHum();
    static ClipRef wind();
    static ClipRef explosion();
    static ClipRef victoryJingle();
    static ClipRef failureJingle();
    static ClipRef musicMenu();
    static ClipRef musicLevel();
};

}  // namespace eng
