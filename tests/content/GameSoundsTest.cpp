// The game's synthesised sounds: the expected lengths and formats, never
// silent, never clipping, seamless where they loop, and the library listing
// them, whose silent stand-ins keep every length.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/sounds/GameSounds.h"

namespace content::test {
namespace {

using eng::AudioClip;
using eng::ClipRef;

// A table of expected clips drives the tests: name, length in seconds, channels and whether the
// clip loops. Each test gets its own library from GameSounds::library(), fetches the clips by name
// and measures their samples. The loop flag decides how strict a test is: a looping clip must
// sound throughout and join up at its ends, while a one-off clip may fade but must end near
// silence. The last test turns synthesis off and compares the silent clips with the synthesised
// ones.
struct Expected {
    std::string_view name;
    float seconds;
    int channels;
    bool loops;
};

// A sound added to the library needs a row here, as the first test compares the number of entries
// with the library's size.
constexpr Expected kClips[] = {
    {GameSounds::kClick, 0.05f, 1, false},     {GameSounds::kCheckPoint, 0.7f, 1, false},
    {GameSounds::kFootstep, 0.18f, 1, false},  {GameSounds::kEngineHum, 2.0f, 1, true},
    {GameSounds::kWind, 4.0f, 1, true},        {GameSounds::kExplosion, 2.2f, 1, false},
    {GameSounds::kVictory, 2.4f, 2, false},    {GameSounds::kFailure, 2.2f, 2, false},
    {GameSounds::kMusicMenu, 8.0f, 2, true},   {GameSounds::kMusicLevel, 7.5f, 2, true},
};

// Samples are interleaved, one per channel for each frame: frame 3, channel 1 of a stereo clip is
// at 3 * 2 + 1 = 7. Callers keep both indexes in range.
float sampleAt(const AudioClip& c, std::size_t frame, int channel) {
    return c.samples()[frame * static_cast<std::size_t>(c.channels()) + static_cast<std::size_t>(channel)];
}

TEST(GameSounds, EveryClipHasItsLengthAndIsAudibleWithoutClipping) {
    const eng::ClipLibrary library = GameSounds::library();
    ASSERT_EQ(library.size(), std::size(kClips));
    for (const Expected& e : kClips) {
        SCOPED_TRACE(std::string(e.name));
        const ClipRef clip = library.get(e.name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), e.name);
        // The tolerance of 0.0001 seconds is about four frames at 44100 Hz, room for rounding a
        // length to whole frames.
        EXPECT_NEAR(clip->length(), e.seconds, 1e-4f);
        EXPECT_EQ(clip->channels(), e.channels);
        EXPECT_EQ(clip->sampleRate(), 44100);
        // 1.0 is full scale, above which a sample would clip. The lower bounds complement each
        // other: the peak alone would accept a single click in a silent clip, and the rms asks for
        // sound over its length.
        EXPECT_LE(clip->peak(), 1.0f);
        EXPECT_GT(clip->peak(), 0.3f);
        EXPECT_GT(clip->rms(), 0.02f);
        for (float s : clip->samples()) ASSERT_TRUE(std::isfinite(s));
        // Every tenth of the clip has sound in it (no silent stretch), except
        // the decaying tails of one-off effects.
        const std::size_t tenth = clip->frames() / 10;
        // One-off clips are checked over their first three tenths only; for a 2.2 second clip that
        // is 0.66 seconds.
        const int checked = e.loops ? 10 : 3;
        for (int part = 0; part < checked; ++part) {
            float most = 0.0f;
            // The part length is rounded down, so up to nine frames at the end go unchecked: 2205
            // frames give tenths of 220 and leave 5.
            for (std::size_t i = part * tenth; i < (part + 1) * tenth; ++i)
                for (int ch = 0; ch < clip->channels(); ++ch) most = std::max(most, std::fabs(sampleAt(*clip, i, ch)));
            EXPECT_GT(most, 0.02f) << "part " << part;
        }
    }
}

// When a clip repeats, its last sample is followed by its first. A jump there larger than any step
// within the clip would be heard as a click, so the clip itself supplies the limit, channel by
// channel.
TEST(GameSounds, LoopingClipsJoinTheirEndToTheirStart) {
    const eng::ClipLibrary library = GameSounds::library();
    for (const Expected& e : kClips) {
        SCOPED_TRACE(std::string(e.name));
        const ClipRef clip = library.get(e.name);
        ASSERT_TRUE(clip);
        for (int ch = 0; ch < clip->channels(); ++ch) {
            // The largest step between neighbouring samples inside the clip...
            float largestStep = 0.0f;
            // Starts at 1 because each frame is compared with the one before it.
            for (std::size_t i = 1; i < clip->frames(); ++i)
                largestStep = std::max(largestStep, std::fabs(sampleAt(*clip, i, ch) - sampleAt(*clip, i - 1, ch)));
            // ...bounds the step across the seam of a loop; one-off clips fade to silence.
            const float seam = std::fabs(sampleAt(*clip, 0, ch) - sampleAt(*clip, clip->frames() - 1, ch));
            if (e.loops)
                EXPECT_LE(seam, largestStep) << "channel " << ch;
            else
                EXPECT_LT(std::fabs(sampleAt(*clip, clip->frames() - 1, ch)), 0.01f) << "channel " << ch;
        }
    }
}

TEST(GameSounds, SameNameSameSound) {
    const ClipRef a = GameSounds::wind();
    const ClipRef b = GameSounds::wind();
    // Compares the sample values, not the clip objects, so noise seeded differently on each build
    // would be caught.
    EXPECT_EQ(a->samples(), b->samples());
    EXPECT_NE(GameSounds::musicMenu()->samples(), GameSounds::musicLevel()->samples());
}

TEST(GameSounds, WithoutSynthesisTheLibraryGivesSilentClipsOfTheSameLengths) {
    eng::ClipLibrary silent = GameSounds::library();
    // Applies to this library object; `heard` comes from a separate call and still synthesises,
    // which gives the lengths to compare with.
    silent.setSynthesis(false);
    const eng::ClipLibrary heard = GameSounds::library();
    for (const Expected& e : kClips) {
        SCOPED_TRACE(std::string(e.name));
        const ClipRef stand = silent.get(e.name);
        ASSERT_TRUE(stand);
        EXPECT_TRUE(stand->samples().empty()) << "nothing synthesised";
        // The frame count must be exact even though the clip holds no samples, so it cannot be
        // derived from the size of the sample array.
        EXPECT_EQ(stand->frames(), heard.get(e.name)->frames());
        EXPECT_EQ(stand->channels(), e.channels);
    }
}

}  // namespace
}  // namespace content::test
