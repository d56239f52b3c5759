#include "content/sounds/GameSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace content {

using eng::AudioClip;
using eng::ClipRef;

namespace {

constexpr double kRate = AudioClip::kSampleRate;
constexpr double kTwoPi = 6.283185307179586;

// A buffer of interleaved samples being mixed.
struct Mix {
    Mix(int channelCount, double seconds)
        : channels(channelCount), frames(static_cast<std::size_t>(std::lround(seconds * kRate))),
          data(frames * static_cast<std::size_t>(channelCount), 0.0f) {}

    // Adds v at frame i with the given channel gains (see pan()). Past the
    // end a looping mix wraps to its start; any other drops it.
    void add(std::size_t i, float v, float left = 1.0f, float right = 1.0f) {
        if (i >= frames) {
            if (!wrap) return;
            i %= frames;
        }
        if (channels == 1) {
            data[i] += v;
            return;
        }
        data[2 * i] += v * left;
        data[2 * i + 1] += v * right;
    }

    // Scales the whole mix so that its loudest sample reaches `peak`.
    void normalise(float peak) {
        float most = 0.0f;
        for (float s : data) most = std::max(most, std::fabs(s));
        if (most <= 0.0f) return;
        const float k = peak / most;
        for (float& s : data) s *= k;
    }

    ClipRef finish(std::string_view name, float peak = 0.8f) {
        normalise(peak);
        return std::make_shared<const AudioClip>(std::string(name), channels, std::move(data));
    }

    int channels;
    std::size_t frames;
    std::vector<float> data;
    bool wrap = false;
};

// Equal-power channel gains for a pan of −1 (left) .. 1 (right); 1 each at the centre.
struct Pan {
    float left;
    float right;
};
Pan pan(float p) {
    const double angle = (static_cast<double>(p) + 1.0) * kTwoPi / 8.0;
    return {static_cast<float>(std::cos(angle) * 1.41421356), static_cast<float>(std::sin(angle) * 1.41421356)};
}

// Deterministic white noise in −1..1 (a linear congruential generator).
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float next() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 8388608.0f - 1.0f;
    }

private:
    std::uint32_t state_;
};

float midiHz(int note) { return 440.0f * std::pow(2.0f, static_cast<float>(note - 69) / 12.0f); }

enum class Timbre {
    Sine,
    Warm,    // sine with soft second and third harmonics
    Pluck,   // warm, dying away like a plucked string
    Bass,    // round, with a little second harmonic
    Square,  // odd harmonics: a gentle chiptune square
    Bell,    // inharmonic partials, each dying away at its own rate
};

struct Tone {
    double start = 0.0;     // seconds
    double duration = 0.5;  // seconds, release included
    float hz = 440.0f;
    float hzEnd = 0.0f;     // glide target (0: no glide)
    float amp = 0.3f;
    float pan = 0.0f;
    Timbre timbre = Timbre::Warm;
    float attack = 0.01f;
    float release = 0.06f;
    float sustain = 0.75f;   // level after the first 0.1 s (Sine, Warm, Bass, Square)
    float vibrato = 0.0f;    // relative depth
    float vibratoHz = 5.0f;
};

// Decays that die away over a note, stepped by multiplication per sample
// rather than an exponential each time: rates of 3, 4, 6 and 9 per second.
struct Decays {
    Decays() {
        const double rates[4] = {3.0, 4.0, 6.0, 9.0};
        for (int i = 0; i < 4; ++i) step[i] = std::exp(-rates[i] / kRate);
    }
    void advance() {
        for (int i = 0; i < 4; ++i) value[i] *= step[i];
    }
    double value[4] = {1.0, 1.0, 1.0, 1.0};
    double step[4];
};

// A rotating unit vector (cos, sin of a phase): turning it by a fixed step
// per sample costs two multiplications instead of a sine, and it is
// renormalised now and then so that rounding cannot grow.
struct Phasor {
    void setStep(double radians) {
        stepCos = std::cos(radians);
        stepSin = std::sin(radians);
    }
    void advance() {
        const double c2 = c * stepCos - s * stepSin;
        s = s * stepCos + c * stepSin;
        c = c2;
        if (++count % 1024 == 0) {
            const double r = 1.0 / std::sqrt(c * c + s * s);
            c *= r;
            s *= r;
        }
    }
    double c = 1.0, s = 0.0;
    double stepCos = 1.0, stepSin = 0.0;
    unsigned count = 0;
};

// sin(k·x) for k = 1..top (at most 7) from sin x and cos x, by
// sin((k+1)x) = 2 cos x sin(kx) − sin((k−1)x).
struct Harmonics {
    Harmonics(double s1, double c1, int top) {
        h[0] = 0.0;
        h[1] = s1;
        for (int k = 2; k <= top; ++k) h[k] = 2.0 * c1 * h[k - 1] - h[k - 2];
    }
    double h[8] = {};
};

// One sample of a timbre. `fundamental` is the note's phasor; a bell also
// has its two inharmonic partials.
float wave(Timbre timbre, const Phasor& fundamental, const Phasor& partial2, const Phasor& partial3,
           const Decays& d) {
    if (timbre == Timbre::Bell)  // the top partial dies at 18 per second (9 squared)
        return static_cast<float>(fundamental.s * d.value[0] + 0.5 * partial2.s * d.value[2] +
                                  0.25 * partial3.s * d.value[3] * d.value[3]);
    const Harmonics k(fundamental.s, fundamental.c, timbre == Timbre::Square ? 7 : 3);
    switch (timbre) {
        case Timbre::Sine: return static_cast<float>(k.h[1]);
        case Timbre::Warm: return static_cast<float>(k.h[1] + 0.35 * k.h[2] + 0.12 * k.h[3]);
        case Timbre::Pluck:  // the harmonics die first
            return static_cast<float>(k.h[1] + d.value[3] * (0.5 * k.h[2] + 0.25 * k.h[3]));
        case Timbre::Bass: return static_cast<float>(k.h[1] + 0.25 * k.h[2] + 0.08 * k.h[3]);
        case Timbre::Square: return static_cast<float>(k.h[1] + k.h[3] / 3 + k.h[5] / 5 + k.h[7] / 7);
        case Timbre::Bell: break;
    }
    return 0.0f;
}

float envelope(const Tone& n, double t, const Decays& d) {
    double e;
    if (n.timbre == Timbre::Pluck || n.timbre == Timbre::Bell) {
        e = d.value[1];
    } else {
        const double decay = 0.1;
        e = t < decay ? 1.0 - (1.0 - n.sustain) * (t / decay) : n.sustain;
    }
    if (t < n.attack) e *= t / n.attack;
    const double left = n.duration - t;
    if (left < n.release) e *= std::max(0.0, left / n.release);
    return static_cast<float>(e);
}

void render(Mix& mix, const Tone& n) {
    const std::size_t first = static_cast<std::size_t>(std::lround(n.start * kRate));
    const std::size_t count = static_cast<std::size_t>(std::lround(n.duration * kRate));
    const Pan gains = pan(n.pan);
    const bool bends = n.hzEnd > 0.0f || n.vibrato != 0.0f;
    Decays decays;
    Phasor fundamental, partial2, partial3;
    const auto setPitch = [&](double hz) {
        const double step = kTwoPi * hz / kRate;
        fundamental.setStep(step);
        if (n.timbre != Timbre::Bell) return;
        partial2.setStep(2.756 * step);
        partial3.setStep(5.404 * step);
    };
    setPitch(n.hz);
    for (std::size_t k = 0; k < count; ++k) {
        const double t = static_cast<double>(k) / kRate;
        if (bends) {
            double hz = n.hzEnd > 0.0f ? static_cast<double>(n.hz) + (n.hzEnd - n.hz) * (t / n.duration) : n.hz;
            hz *= 1.0 + n.vibrato * std::sin(kTwoPi * n.vibratoHz * t);
            setPitch(hz);
        }
        mix.add(first + k, n.amp * envelope(n, t, decays) * wave(n.timbre, fundamental, partial2, partial3, decays),
                gains.left, gains.right);
        fundamental.advance();
        if (n.timbre == Timbre::Bell) {
            partial2.advance();
            partial3.advance();
        }
        decays.advance();
    }
}

// A short burst of high noise: a closed hi-hat.
void hat(Mix& mix, Noise& noise, double start, float amp, float side) {
    const Pan gains = pan(side);
    const std::size_t first = static_cast<std::size_t>(std::lround(start * kRate));
    float low = 0.0f;
    for (std::size_t k = 0; k < static_cast<std::size_t>(0.05 * kRate); ++k) {
        const float w = noise.next();
        low += 0.3f * (w - low);
        const double t = static_cast<double>(k) / kRate;
        mix.add(first + k, amp * (w - low) * static_cast<float>(std::exp(-t * 90.0)), gains.left, gains.right);
    }
}

// A falling sine thump: a soft kick drum.
void kick(Mix& mix, double start, float amp) {
    Tone t;
    t.start = start;
    t.duration = 0.18;
    t.hz = 110.0f;
    t.hzEnd = 45.0f;
    t.amp = amp;
    t.timbre = Timbre::Sine;
    t.attack = 0.002f;
    t.sustain = 0.3f;
    t.release = 0.08f;
    render(mix, t);
}

// One-pole low-pass step: y += a·(x − y).
struct LowPass {
    float y = 0.0f;
    float operator()(float x, float a) { return y += a * (x - y); }
};

struct Note {
    int midi;
    double beats;
};

// A melody line: notes one after another from `start`, each held `legato`
// of its length.
void melody(Mix& mix, const std::vector<Note>& notes, double start, double beat, Tone voice, double legato = 0.9) {
    double at = start;
    for (const Note& n : notes) {
        if (n.midi > 0) {
            voice.start = at;
            voice.duration = n.beats * beat * legato;
            voice.hz = midiHz(n.midi);
            render(mix, voice);
        }
        at += n.beats * beat;
    }
}

}  // namespace

ClipRef GameSounds::click() {
    Mix mix(1, 0.05);
    Noise noise(7);
    for (std::size_t i = 0; i < mix.frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double tone = std::sin(kTwoPi * 1800.0 * t) * std::exp(-t / 0.008);
        const double tick = t < 0.002 ? noise.next() * (1.0 - t / 0.002) : 0.0;
        const double fade = std::min(1.0, (0.05 - t) / 0.005);
        mix.add(i, static_cast<float>((tone + 0.5 * tick) * fade));
    }
    return mix.finish(GameSounds::kClick, 0.7f);
}

ClipRef GameSounds::checkPointChime() {
    Mix mix(1, 0.7);
    Tone bell;
    bell.timbre = Timbre::Bell;
    bell.attack = 0.003f;
    bell.release = 0.05f;
    bell.start = 0.0;
    bell.duration = 0.7;
    bell.hz = midiHz(81);  // A5
    bell.amp = 0.5f;
    render(mix, bell);
    bell.start = 0.09;
    bell.duration = 0.61;
    bell.hz = midiHz(88);  // E6
    render(mix, bell);
    return mix.finish(GameSounds::kCheckPoint);
}

ClipRef GameSounds::footstep() {
    Mix mix(1, 0.18);
    Noise noise(11);
    LowPass lp;
    for (std::size_t i = 0; i < mix.frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float scuff = lp(noise.next(), 0.15f) * static_cast<float>(std::exp(-t / 0.035));
        const float thump = static_cast<float>(std::sin(kTwoPi * 80.0 * t) * std::exp(-t / 0.04));
        const float attack = static_cast<float>(std::min(1.0, t / 0.003));
        const float fade = static_cast<float>(std::min(1.0, (0.18 - t) / 0.02));
        mix.add(i, (2.0f * scuff + 0.8f * thump) * attack * fade);
    }
    return mix.finish(GameSounds::kFootstep, 0.6f);
}

ClipRef GameSounds::engineHum() {
    // 60 Hz and its harmonics, with a 20 Hz propeller throb: whole numbers of
    // cycles in 2 s, so the end meets the start.
    Mix mix(1, 2.0);
    const double amps[] = {1.0, 0.6, 0.45, 0.3, 0.2, 0.12};
    Phasor harmonic[6], throb;
    for (int h = 0; h < 6; ++h) {
        harmonic[h].c = std::cos(h * 0.7);
        harmonic[h].s = std::sin(h * 0.7);
        harmonic[h].setStep(kTwoPi * 60.0 * (h + 1) / kRate);
    }
    throb.setStep(kTwoPi * 20.0 / kRate);
    for (std::size_t i = 0; i < mix.frames; ++i) {
        double v = 0.0;
        for (int h = 0; h < 6; ++h) {
            v += amps[h] * harmonic[h].s;
            harmonic[h].advance();
        }
        mix.add(i, static_cast<float>(v * (1.0 - 0.25 * (0.5 + 0.5 * throb.s))));
        throb.advance();
    }
    return mix.finish(GameSounds::kEngineHum, 0.6f);
}

ClipRef GameSounds::wind() {
    // Filtered noise with slow gusts (1 and 3 cycles in 4 s); the tail of a
    // longer run is cross-faded into the head so that the loop is seamless.
    constexpr double kLength = 4.0, kFade = 0.25;
    Mix long_(1, kLength + kFade);
    Noise noise(23);
    LowPass a, b;
    for (std::size_t i = 0; i < long_.frames; ++i) {
        const double t = std::fmod(static_cast<double>(i) / kRate, kLength);
        const double gust = 0.6 + 0.25 * std::sin(kTwoPi * 0.25 * t) + 0.15 * std::sin(kTwoPi * 0.75 * t + 1.0);
        long_.add(i, b(a(noise.next(), 0.06f), 0.06f) * static_cast<float>(gust));
    }
    Mix mix(1, kLength);
    const std::size_t fade = static_cast<std::size_t>(std::lround(kFade * kRate));
    for (std::size_t i = 0; i < mix.frames; ++i) {
        float v = long_.data[i];
        if (i < fade) {
            const float w = static_cast<float>(i) / static_cast<float>(fade);
            v = std::sqrt(w) * long_.data[i] + std::sqrt(1.0f - w) * long_.data[mix.frames + i];
        }
        mix.data[i] = v;
    }
    return mix.finish(GameSounds::kWind, 0.5f);
}

ClipRef GameSounds::explosion() {
    Mix mix(1, 2.2);
    Noise noise(31);
    LowPass lp, lp2;
    for (std::size_t i = 0; i < mix.frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const float cutoff = static_cast<float>(0.02 + 0.5 * std::exp(-t / 0.15));
        const double env = std::min(1.0, t / 0.005) * std::exp(-t / 0.6);
        const float blast = lp2(lp(noise.next(), cutoff), std::min(1.0f, cutoff * 2.0f));
        const double rumbleHz = 30.0 + 25.0 * std::exp(-t / 0.5);
        const double rumble = std::sin(kTwoPi * rumbleHz * t) * std::exp(-t / 0.8);
        const double fade = std::min(1.0, (2.2 - t) / 0.1);
        mix.add(i, static_cast<float>((3.0 * blast * env + 0.6 * rumble) * fade));
    }
    return mix.finish(GameSounds::kExplosion, 0.9f);
}

ClipRef GameSounds::victoryJingle() {
    Mix mix(2, 2.4);
    Tone lead;
    lead.timbre = Timbre::Square;
    lead.amp = 0.22f;
    lead.release = 0.04f;
    const int arpeggio[] = {72, 76, 79, 84};  // C5 E5 G5 C6
    for (int i = 0; i < 4; ++i) {
        lead.start = 0.12 * i;
        lead.duration = 0.15;
        lead.hz = midiHz(arpeggio[i]);
        lead.pan = -0.3f + 0.2f * static_cast<float>(i);
        render(mix, lead);
    }
    Tone chord;
    chord.timbre = Timbre::Warm;
    chord.amp = 0.18f;
    chord.start = 0.55;
    chord.duration = 1.8;
    chord.attack = 0.02f;
    chord.release = 0.6f;
    chord.sustain = 0.8f;
    const int tones[] = {72, 76, 79, 84};
    const float pans[] = {-0.5f, -0.15f, 0.15f, 0.5f};
    for (int i = 0; i < 4; ++i) {
        chord.hz = midiHz(tones[i]);
        chord.pan = pans[i];
        render(mix, chord);
    }
    Tone bass = chord;
    bass.timbre = Timbre::Bass;
    bass.hz = midiHz(48);  // C3
    bass.amp = 0.3f;
    bass.pan = 0.0f;
    render(mix, bass);
    return mix.finish(GameSounds::kVictory);
}

ClipRef GameSounds::failureJingle() {
    Mix mix(2, 2.2);
    Tone voice;
    voice.timbre = Timbre::Warm;
    voice.amp = 0.3f;
    voice.release = 0.08f;
    voice.vibrato = 0.004f;
    const int falling[] = {67, 66, 65};  // G4 F#4 F4
    for (int i = 0; i < 3; ++i) {
        voice.start = 0.38 * i;
        voice.duration = 0.34;
        voice.hz = midiHz(falling[i]);
        render(mix, voice);
    }
    voice.start = 1.14;
    voice.duration = 1.0;
    voice.hz = midiHz(64);  // E4, drooping a semitone with a slow wobble
    voice.hzEnd = midiHz(63);
    voice.vibrato = 0.012f;
    voice.release = 0.4f;
    render(mix, voice);
    Tone bass = voice;
    bass.timbre = Timbre::Bass;
    bass.hz = midiHz(40);
    bass.hzEnd = midiHz(39);
    bass.amp = 0.25f;
    bass.vibrato = 0.0f;
    render(mix, bass);
    return mix.finish(GameSounds::kFailure);
}

ClipRef GameSounds::musicMenu() {
    constexpr double kBeat = 0.5;  // 120 bpm, four bars of 4/4
    Mix mix(2, 16 * kBeat);
    mix.wrap = true;
    Noise noise(41);
    const int roots[] = {48, 45, 41, 43};  // C3 A2 F2 G2
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * 4 * kBeat;
        // Bass: root, fifth, octave, fifth.
        const int r = roots[bar];
        melody(mix, {{r, 1}, {r + 7, 1}, {r + 12, 1}, {r + 7, 1}}, at, kBeat,
               Tone{.amp = 0.32f, .timbre = Timbre::Bass, .release = 0.08f}, 0.85);
        // Pad: the chord held through the bar, spread across the stereo field.
        for (int k = 0; k < 3; ++k)
            render(mix, Tone{.start = at, .duration = 4 * kBeat * 0.97, .hz = midiHz(chords[bar][k]), .amp = 0.07f,
                             .pan = -0.5f + 0.5f * static_cast<float>(k), .timbre = Timbre::Sine, .attack = 0.25f,
                             .release = 0.3f, .sustain = 0.9f});
        // Soft hi-hat on the off-beats.
        for (int b = 0; b < 4; ++b) hat(mix, noise, at + (b + 0.5) * kBeat, 0.05f, 0.4f);
    }
    const std::vector<Note> tune = {
        {76, 1}, {79, 1}, {81, 0.5}, {79, 0.5}, {76, 1},  // C
        {72, 1}, {76, 1}, {74, 1},   {72, 1},             // Am
        {69, 1}, {72, 1}, {77, 1},   {76, 0.5}, {74, 0.5},  // F
        {71, 1}, {74, 1}, {79, 1.5}, {77, 0.5},           // G7, back to C
    };
    melody(mix, tune, 0.0, kBeat, Tone{.amp = 0.22f, .pan = -0.15f, .timbre = Timbre::Warm, .release = 0.07f});
    return mix.finish(GameSounds::kMusicMenu, 0.75f);
}

ClipRef GameSounds::musicLevel() {
    constexpr double kBeat = 60.0 / 128.0;  // 128 bpm, four bars of 4/4
    Mix mix(2, 16 * kBeat);
    mix.wrap = true;
    Noise noise(43);
    const int roots[] = {45, 41, 48, 43};  // A2 F2 C3 G2
    for (int bar = 0; bar < 4; ++bar) {
        const double at = bar * 4 * kBeat;
        const int r = roots[bar];
        std::vector<Note> pulse;
        for (int e = 0; e < 8; ++e) pulse.push_back({e % 2 == 0 ? r : r + 12, 0.5});
        melody(mix, pulse, at, kBeat, Tone{.amp = 0.26f, .timbre = Timbre::Bass, .attack = 0.005f, .release = 0.05f},
               0.8);
        kick(mix, at, 0.5f);
        kick(mix, at + 2 * kBeat, 0.5f);
        for (int e = 0; e < 8; ++e)
            if (e % 2 == 1) hat(mix, noise, at + e * 0.5 * kBeat, 0.07f, 0.35f);
    }
    const std::vector<Note> tune = {
        {69, 0.5}, {72, 0.5}, {76, 0.5}, {72, 0.5}, {74, 1},   {72, 1},    // Am
        {69, 0.5}, {72, 0.5}, {77, 1},   {76, 1},   {72, 1},               // F
        {67, 0.5}, {72, 0.5}, {76, 1},   {79, 1},   {76, 1},               // C
        {74, 1},   {71, 0.5}, {74, 0.5}, {79, 1.5}, {76, 0.5},             // G
    };
    melody(mix, tune, 0.0, kBeat, Tone{.amp = 0.24f, .pan = 0.1f, .timbre = Timbre::Pluck, .release = 0.05f}, 0.95);
    // A quieter echo of the tune an eighth later on the other side.
    melody(mix, tune, kBeat * 0.5, kBeat, Tone{.amp = 0.08f, .pan = -0.6f, .timbre = Timbre::Pluck, .release = 0.05f},
           0.9);
    return mix.finish(GameSounds::kMusicLevel, 0.75f);
}

eng::ClipLibrary GameSounds::library() {
    constexpr double kMenuBeat = 0.5, kLevelBeat = 60.0 / 128.0;
    eng::ClipLibrary library;
    const auto add = [&library](std::string_view name, int channels, double seconds, ClipRef (*make)()) {
        library.add(std::string(name), {channels, static_cast<std::size_t>(std::lround(seconds * kRate))}, make);
    };
    add(kClick, 1, 0.05, &click);
    add(kCheckPoint, 1, 0.7, &checkPointChime);
    add(kFootstep, 1, 0.18, &footstep);
    add(kEngineHum, 1, 2.0, &engineHum);
    add(kWind, 1, 4.0, &wind);
    add(kExplosion, 1, 2.2, &explosion);
    add(kVictory, 2, 2.4, &victoryJingle);
    add(kFailure, 2, 2.2, &failureJingle);
    add(kMusicMenu, 2, 16 * kMenuBeat, &musicMenu);
    add(kMusicLevel, 2, 16 * kLevelBeat, &musicLevel);
    return library;
}

}  // namespace content
