// The mixer's exposed "volume": decibels in, a linear gain on the effects group.
#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"

namespace eng::test {
namespace {

TEST(AudioMixer, VolumeInDecibelsSetsTheEffectsGain) {
    struct Case {
        float set;
        float stored;
        float gain;
    };
    // The gain is 10^(dB/20), so -20 dB gives 0.1 and 20 dB gives 10. Stored values are held to
    // -80..20: -200 reads back as -80 and 35 as 20. The bottom is full silence, gain 0, not the
    // 0.0001 the formula would give.
    const Case cases[] = {
        {0.0f, 0.0f, 1.0f},      {-6.0206f, -6.0206f, 0.5f}, {-20.0f, -20.0f, 0.1f}, {-40.0f, -40.0f, 0.01f},
        {-60.0f, -60.0f, 0.001f}, {-80.0f, -80.0f, 0.0f},     {-200.0f, -80.0f, 0.0f}, {20.0f, 20.0f, 10.0f},
        {35.0f, 20.0f, 10.0f},
    };
    AudioMixer mixer;
    float read = 1.0f;
    ASSERT_TRUE(mixer.getFloat("volume", read));
    EXPECT_FLOAT_EQ(read, 0.0f);  // 0 dB before anyone sets it
    for (const Case& c : cases) {
        EXPECT_TRUE(mixer.setFloat("volume", c.set));
        ASSERT_TRUE(mixer.getFloat("volume", read));
        EXPECT_FLOAT_EQ(read, c.stored) << c.set;
        // Relative tolerance plus a tiny absolute part: for an expected gain of 0 only 1e-7
        // remains, so a leak of 0.0001 at -80 dB would fail.
        EXPECT_NEAR(mixer.groupGain(AudioGroup::Effects), c.gain, c.gain * 1e-4f + 1e-7f) << c.set;
        EXPECT_FLOAT_EQ(mixer.groupGain(AudioGroup::Music), 1.0f);
    }
}

TEST(AudioMixer, NamesThatAreNotExposedChangeNothing) {
    LogCapture log;
    AudioMixer mixer;
    mixer.setFloat("volume", -10.0f);
    // Taken after the accepted change to -10, so a rejected call that still bumped the version
    // shows up below.
    const auto version = mixer.version();
    // A marker value: a failed read must leave the caller's variable as it was.
    float read = 123.0f;
    EXPECT_FALSE(mixer.setFloat("Volume", -80.0f));  // names are case-sensitive
    EXPECT_FALSE(mixer.getFloat("musicVolume", read));
    EXPECT_FLOAT_EQ(read, 123.0f);
    EXPECT_FALSE(mixer.setFloat("volume", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(mixer.getFloat("volume", read));
    EXPECT_FLOAT_EQ(read, -10.0f);
    EXPECT_EQ(mixer.version(), version);
    EXPECT_TRUE(log.contains("AUDIO: the mixer exposes no parameter 'Volume'"));
}

}  // namespace
}  // namespace eng::test
