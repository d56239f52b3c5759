// The clip library (clips made on their first look-up, silent stand-ins of
// known shapes when nothing is heard), clips themselves, and the audio
// system's use of both on the null back end.
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace eng::test {
namespace {

// A library with one counted "Beep" of 0.5 s, given with its shape.
struct CountedLibrary {
    ClipLibrary library;
    int made = 0;
    // The factory captures this, so it counts into this very object, even after the library member
    // has been moved elsewhere. The shape agrees with the clip it makes: 0.5 s at 44100 frames a
    // second is 22050 frames, on one channel.
    CountedLibrary() {
        library.add("Beep", ClipShape{1, 22050}, [this] {
            ++made;
            return toneClip("Beep", 0.5);
        });
    }
};

TEST(ClipLibrary, MakesAClipOnceOnItsFirstLookUp) {
    CountedLibrary c;
    EXPECT_TRUE(c.library.has("Beep"));
    EXPECT_EQ(c.made, 0);
    const ClipRef first = c.library.get("Beep");
    // Compares the shared pointers, so a second clip with equal samples would not pass.
    EXPECT_EQ(c.library.get("Beep"), first);
    c.library.prepareAll();
    EXPECT_EQ(c.made, 1);
    EXPECT_FALSE(first->samples().empty());
}

TEST(ClipLibrary, WithoutSynthesisAShapedClipIsASilentStandInAndNeverMade) {
    CountedLibrary c;
    c.library.add("Unshaped", [] { return toneClip("Unshaped", 0.1); });
    // Must come before prepareAll, which would otherwise run the factory and raise the count.
    c.library.setSynthesis(false);
    c.library.prepareAll();
    EXPECT_EQ(c.made, 0);
    const ClipRef beep = c.library.get("Beep");
    EXPECT_TRUE(beep->samples().empty());
    // With no samples to count, the length can only come from the shape: 22050 / 44100 = 0.5 s.
    EXPECT_FLOAT_EQ(beep->length(), 0.5f);
    EXPECT_EQ(beep->name(), "Beep");
    EXPECT_FALSE(c.library.get("Unshaped")->samples().empty()) << "without a shape it can only be made";
}

TEST(ClipLibrary, UnknownNamesAreNullAndLogged) {
    LogCapture log;
    CountedLibrary c;
    EXPECT_FALSE(c.library.get("beep"));  // case-sensitive
    EXPECT_TRUE(log.contains("AUDIO: no clip named 'beep'"));
    // Adding a ready clip under a name already in use takes the place of the factory entry: 10
    // frames instead of 22050, and the size stays 1.
    c.library.add(std::make_shared<const AudioClip>("Beep", 1, std::vector<float>(10, 0.1f)));
    EXPECT_EQ(c.library.get("Beep")->frames(), 10u);  // replaced
    EXPECT_EQ(c.library.size(), 1u);
}

TEST(AudioClip, ConvertsInt16BothWaysAndRejectsBadShapes) {
    // Four interleaved samples on two channels make two frames. Scaling is by 32768, so 16384
    // becomes 0.5 and -32768 exactly -1; 32767 has to survive the way back without overflowing.
    const AudioClip c("Stereo", 2, std::vector<std::int16_t>{0, 16384, -32768, 32767});
    EXPECT_EQ(c.frames(), 2u);
    EXPECT_FLOAT_EQ(c.samples()[1], 0.5f);
    EXPECT_FLOAT_EQ(c.samples()[2], -1.0f);
    EXPECT_EQ(c.toInt16(), (std::vector<std::int16_t>{0, 16384, -32768, 32767}));
    EXPECT_THROW(AudioClip("Odd", 2, std::vector<float>(3)), std::invalid_argument);
    // Six samples fill one whole six-channel frame, so the channel count alone is what gets
    // rejected here, unlike the incomplete last frame above.
    EXPECT_THROW(AudioClip("Surround", 6, std::vector<float>(6)), std::invalid_argument);
    EXPECT_THROW(AudioClip::silent("Surround", 6, 10), std::invalid_argument);
}

TEST(AudioSystem, OnTheNullBackEndPlaysStandInsForTheirFullLength) {
    EngineFixture f;
    CountedLibrary c;
    // The library is moved into the system, but its factory still counts into c.made, which the
    // check below reads.
    auto& audio = f.engine.addSystem<AudioSystem>(f.engine, AudioSystem::Backend::Null, std::move(c.library));
    auto& s = f.scene->createObject("Speaker").addComponent<AudioSource>();
    s.clip = audio.clips().get("Beep");
    s.play();
    EXPECT_EQ(c.made, 0) << "the null back end synthesises nothing";
    f.engine.run(27, 1.0 / 60.0);  // 0.45 s
    EXPECT_TRUE(s.isPlaying());
    f.engine.run(6, 1.0 / 60.0);  // 0.55 s
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSystem, AMissingSystemIsAnErrorNotASilentDefault) {
    LogCapture log;
    EngineFixture f;
    auto& s = f.scene->createObject("Speaker").addComponent<AudioSource>();
    // A clip is assigned because a source without one plays nothing; this way play() has to reach
    // for the audio system.
    s.clip = toneClip("Beep", 0.1);
    EXPECT_THROW(s.play(), std::logic_error);
    EXPECT_TRUE(log.contains("AUDIO: no audio system registered with the engine"));
}

}  // namespace
}  // namespace eng::test
