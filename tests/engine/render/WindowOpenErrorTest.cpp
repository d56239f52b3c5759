// Opening a window where none can be opened returns a clear error instead of
// crashing, so the app can fall back to headless. Needs no display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Window.h"

namespace eng {
namespace {

// Sets SDL_VIDEODRIVER for one test and puts the old value back.
class VideoDriver {
public:
    explicit VideoDriver(const char* value) {
        if (const char* old = std::getenv("SDL_VIDEODRIVER")) old_ = old;
        setenv("SDL_VIDEODRIVER", value, 1);
    }
    ~VideoDriver() {
        if (old_)
            setenv("SDL_VIDEODRIVER", old_->c_str(), 1);
        else
            unsetenv("SDL_VIDEODRIVER");
    }

private:
    std::optional<std::string> old_;
};

TEST(WindowErrorTest, NoVideoDeviceOrNoDisplayGivesAnErrorAndLeavesTheScreenAlone) {
    struct Case {
        const char* driver;
        const char* says;
    };
    for (const Case& c : {Case{"no-such-driver", "no video device"}, Case{"offscreen", "no display"},
                          Case{"dummy", "no display"}}) {
        VideoDriver driver(c.driver);
        EngineConfig config;
        config.headless = false;
        config.screen = {320, 200, 1.0f};
        Engine engine(std::move(config));
        std::string error;
        std::optional<Window> window = Window::open(engine, {}, &error);
        EXPECT_FALSE(window.has_value()) << c.driver;
        // SDL may lack the driver altogether, which is the other clear error.
        EXPECT_TRUE(error.find(c.says) != std::string::npos || error.find("no video device") != std::string::npos)
            << c.driver << ": " << error;
        EXPECT_EQ(engine.screen().width, 320);
    }
}

}  // namespace
}  // namespace eng
