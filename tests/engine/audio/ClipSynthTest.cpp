// The synthesised clips: the expected lengths and formats, never silent,
// never clipping, seamless where they loop, and the library that holds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/ClipSynth.h"
#include "engine/core/Log.h"

namespace eng::test {
namespace {

struct Expected {
    std::string_view name;
    float seconds;
    int channels;
    bool loops;
};

// The tests walk this table, and its size is compared with the library's, so a clip added to the
// library needs a row here. The loops flag picks the stricter audibility check and the seam check.
constexpr Expected kClips[] = {
    {ClipSynth::kClick, 0.05f, 1, false},     {ClipSynth::kCheckPoint, 0.7f, 1, false},
    {ClipSynth::kFootstep, 0.18f, 1, false},  {ClipSynth::kEngineHum, 2.0f, 1, true},
    {ClipSynth::kWind, 4.0f, 1, true},        {ClipSynth::kExplosion, 2.2f, 1, false},
    {ClipSynth::kVictory, 2.4f, 2, false},    {ClipSynth::kFailure, 2.2f, 2, false},
    {ClipSynth::kMusicMenu, 8.0f, 2, true},   {ClipSynth::kMusicLevel, 7.5f, 2, true},
};

// Samples are interleaved by channel: frame 3, channel 1 of a stereo clip is at index 3 * 2 + 1 =
// 7. The caller keeps both indices in range.
float sampleAt(const AudioClip& c, std::size_t frame, int channel) {
    return c.samples()[frame * static_cast<std::size_t>(c.channels()) + static_cast<std::size_t>(channel)];
}

TEST(ClipSynth, EveryClipHasItsLengthAndIsAudibleWithoutClipping) {
    const ClipLibrary library = ClipLibrary::synthesized();
    // Fatal on a mismatch: the loop only looks up names from the table, so an extra clip in the
    // library would otherwise go unchecked.
    ASSERT_EQ(library.size(), std::size(kClips));
    for (const Expected& e : kClips) {
        SCOPED_TRACE(std::string(e.name));
        const ClipRef clip = library.get(e.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), e.name);
        EXPECT_NEAR(clip->length(), e.seconds, 1e-4f);
        EXPECT_EQ(clip->channels(), e.channels);
        EXPECT_EQ(clip->sampleRate(), 44100);
        EXPECT_LE(clip->peak(), 1.0f);
        EXPECT_GT(clip->peak(), 0.3f);
        EXPECT_GT(clip->rms(), 0.02f);
        // ASSERT ends the test at the first bad sample, where EXPECT could report tens of
        // thousands.
        for (float s : clip->samples()) ASSERT_TRUE(std::isfinite(s));
        // Every tenth of the clip has sound in it (no silent stretch), except
        // the decaying tails of one-off effects.
        const std::size_t tenth = clip->frames() / 10;
        // Looping clips must sound in all ten parts, one-off clips only in the first three. The
        // division rounds down, so a few last frames may be left out: 2205 frames give parts of
        // 220 and leave 5.
        const int checked = e.loops ? 10 : 3;
        for (int part = 0; part < checked; ++part) {
            float most = 0.0f;
            // The peak is taken over all channels together, so a stereo part passes if either side
            // is audible.
            for (std::size_t i = part * tenth; i < (part + 1) * tenth; ++i)
                for (int ch = 0; ch < clip->channels(); ++ch) most = std::max(most, std::fabs(sampleAt(*clip, i, ch)));
            EXPECT_GT(most, 0.02f) << "part " << part;
        }
    }
}

TEST(ClipSynth, LoopingClipsJoinTheirEndToTheirStart) {
    const ClipLibrary library = ClipLibrary::synthesized();
    for (const Expected& e : kClips) {
        SCOPED_TRACE(std::string(e.name));
        const ClipRef clip = library.get(e.name);
        ASSERT_TRUE(clip);
        for (int ch = 0; ch < clip->channels(); ++ch) {
            // The largest step between neighbouring samples inside the clip...
            float largestStep = 0.0f;
            // Starts at 1 because each frame is compared with the one before it. Channels are
            // measured separately, since neighbours in the interleaved data belong to different
            // channels.
            for (std::size_t i = 1; i < clip->frames(); ++i)
                largestStep = std::max(largestStep, std::fabs(sampleAt(*clip, i, ch) - sampleAt(*clip, i - 1, ch)));
            // ...bounds the step across the seam of a loop; one-off clips fade to silence.
            const float seam = std::fabs(sampleAt(*clip, 0, ch) - sampleAt(*clip, clip->frames() - 1, ch));
            // A loop plays its first frame straight after its last, so a jump larger than any
            // inside the clip could be heard as a click. A one-off has no such join and only needs
            // to end near zero, below 0.01.
            if (e.loops)
                EXPECT_LE(seam, largestStep) << "channel " << ch;
            else
                EXPECT_LT(std::fabs(sampleAt(*clip, clip->frames() - 1, ch)), 0.01f) << "channel " << ch;
        }
    }
}

TEST(ClipSynth, SameNameSameSound) {
    const ClipRef a = ClipSynth::wind();
    const ClipRef b = ClipSynth::wind();
    // Compares sample contents, not pointers: two separate calls must give identical data, so the
    // synthesis may not depend on a varying random seed.
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(ClipSynth::musicMenu()->samples(), ClipSynth::musicLevel()->samples());
}

TEST(ClipLibrary, MakesAClipOnceOnItsFirstLookUp) {
    ClipLibrary library;
    int made = 0;
    // Added without a shape, and counted through a reference to the local variable, so the count
    // shows exactly when the factory runs.
    library.add("Beep", [&made] {
        ++made;
        return std::make_shared<const AudioClip>("Beep", 1, std::vector<float>(100, 0.25f));
    });
    EXPECT_TRUE(library.has("Beep"));
    EXPECT_EQ(made, 0);
    const ClipRef first = library.get("Beep");
    EXPECT_EQ(library.get("Beep"), first);
    library.prepareAll();
    EXPECT_EQ(made, 1);
}

TEST(ClipLibrary, UnknownNamesAreNullAndLogged) {
    LogCapture log;
    ClipLibrary library = ClipLibrary::synthesized();
    EXPECT_FALSE(library.get("click"));  // case-sensitive
    EXPECT_TRUE(log.contains("AUDIO: no clip named 'click'"));
    // Replaces the synthesised clip of that name: 10 frames instead of the 2205 that 0.05 s takes,
    // with the number of entries unchanged.
    library.add(std::make_shared<const AudioClip>("Click", 1, std::vector<float>(10, 0.1f)));
    EXPECT_EQ(library.get("Click")->frames(), 10u);  // replaced
    EXPECT_EQ(library.size(), std::size(kClips));
}

TEST(AudioClip, ConvertsInt16BothWaysAndRejectsBadShapes) {
    const AudioClip c("Stereo", 2, std::vector<std::int16_t>{0, 16384, -32768, 32767});
    EXPECT_EQ(c.frames(), 2u);
    EXPECT_FLOAT_EQ(c.samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(c.samples()[2], -1.0f);
    EXPECT_EQ(c.toInt16(), (std::vector<std::int16_t>{0, 16384, -32768, 32767}));
    // Three samples cannot be split into whole stereo frames.
    EXPECT_THROW(AudioClip("Odd", 2, std::vector<float>(3)), std::invalid_argument);
    EXPECT_THROW(AudioClip("Surround", 6, std::vector<float>(6)), std::invalid_argument);
}

}  // namespace
}  // namespace eng::test
