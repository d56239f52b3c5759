#pragma once
// The game's sounds, synthesised in code (no sound files). Every clip is
// 44.1 kHz; effects are mono, jingles and music stereo. Each call builds its
// clip afresh and deterministically (noise comes from a fixed seed), so the
// same name always sounds the same.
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
//
// library() lists every clip with its format and length; the composition
// root hands it to the audio system, which synthesises a clip on its first
// look-up (or all at start-up with a sound device) and, on its null back end,
// only stands in silent clips of the same lengths.
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/ClipLibrary.h"

namespace content {

struct GameSounds {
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

    static eng::ClipLibrary library();

    static eng::ClipRef click();
    static eng::ClipRef checkPointChime();
    static eng::ClipRef footstep();
    static eng::ClipRef engineHum();
    static eng::ClipRef wind();
    static eng::ClipRef explosion();
    static eng::ClipRef victoryJingle();
    static eng::ClipRef failureJingle();
    static eng::ClipRef musicMenu();
    static eng::ClipRef musicLevel();
};

}  // namespace content
