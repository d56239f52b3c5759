// The device back end through SDL2_mixer, on SDL's dummy driver (no sound
// card needed), and the fall-back to the null back end when no device opens.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/Log.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace eng::test {
namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
            hadOld_ = true;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (hadOld_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool hadOld_ = false;
};

TEST(DeviceBackend, PlaysStopsAndOverlapsOnTheDummyDevice) {
    ScopedEnv driver("SDL_AUDIODRIVER", "dummy");
    EngineFixture f;
    auto& audio = f.engine.addSystem<AudioSystem>(f.engine, AudioSystem::Backend::Device);
    ASSERT_TRUE(audio.usingDevice());
    EXPECT_STREQ(audio.backendName(), "SDL2_mixer");

    auto& s = f.scene->createObject("Speaker").addComponent<AudioSource>();
    s.clip = toneClip("EngineHum", 2.0);
    s.setLoop(true);
    s.play();
    s.playOneShot(toneClip("Click", 0.05));
    s.playOneShot(toneClip("Footstep", 0.18));
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.activeVoiceCount(), 3);
    s.stop();
    EXPECT_FALSE(s.isPlaying());

    // The one-shots (50 ms and 180 ms) end by themselves on the device's own clock.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (s.activeVoiceCount() > 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(s.activeVoiceCount(), 0);
}

TEST(DeviceBackend, FallsBackToTheNullBackEndWhenNoDeviceOpens) {
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    LogCapture log;
    EngineConfig config;  // a windowed engine: the automatic choice tries the device
    config.clock = std::make_unique<FakeClock>();
    config.headless = false;
    Engine windowed(std::move(config));
    auto& audio = windowed.addSystem<AudioSystem>(windowed, AudioSystem::Backend::Automatic);
    EXPECT_FALSE(audio.usingDevice());
    EXPECT_STREQ(audio.backendName(), "null");
    bool logged = false;
    for (const auto& line : log.errorLines()) logged |= line.rfind("AUDIO: cannot open the sound device", 0) == 0;
    EXPECT_TRUE(logged);

    // It keeps the same state as any null back end.
    Scene& scene = windowed.scenes().createActiveScene("Windowed");
    auto& s = scene.createObject("Speaker").addComponent<AudioSource>();
    s.clip = toneClip("Beep", 0.25);
    s.play();
    EXPECT_TRUE(s.isPlaying());
    windowed.run(20, 1.0 / 60.0);
    EXPECT_FALSE(s.isPlaying());
}

}  // namespace
}  // namespace eng::test
