// The UI in a real window: the test panel with every widget drawn by the
// renderer as an overlay, saved as a screenshot and checked pixel by pixel,
// and a mouse click made of SDL events reaching a button through the
// window, the SDL bridge, the input system and the UI system. Skips when
// there is no display or no OpenGL 3.3 renderer (run it under xvfb-run).
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WindowInputLink.h"
#include "tests/engine/ui/TestPanel.h"
#include "tests/support/WindowClick.h"
#include "tests/support/WindowedSkip.h"

// Under the sanitizers, leak checking is off for this program only: libdbus
// (opened by SDL's video start-up) and the software GL driver's JIT-compiled
// code keep allocations to process exit that no call releases, and their
// stacks are too short to suppress by name. The same UI code is leak-checked
// by the headless engine_ui_tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace eng::ui::test {
namespace {

Color pixel(const eng::Image& img, Vec2 p) {
    const int x = std::clamp(static_cast<int>(p.x), 0, img.width - 1);
    const int y = std::clamp(static_cast<int>(p.y), 0, img.height - 1);
    const std::size_t i = static_cast<std::size_t>((y * img.width + x) * 4);
    return {img.rgba[i] / 255.0f, img.rgba[i + 1] / 255.0f, img.rgba[i + 2] / 255.0f, 1.0f};
}

Vec2 lowerMiddle(const UiElement& e) {
    const Rect r = e.screenRect();
    return {r.x + r.w * 0.5f, r.y + r.h * 0.25f};
}

TEST(WindowedUiTest, TestPanelIsDrawnInTheWindowAndAClickReachesAButton) {
    EngineConfig config;
    config.clock = std::make_unique<FakeClock>();
    config.headless = false;
    Engine engine(std::move(config));
    std::string error;
    WindowConfig wc;
    wc.width = 1280;
    wc.height = 720;
    wc.vsync = false;
    wc.resizable = false;
    auto opened = Window::open(engine, wc, &error);
    if (!opened) SKY_NO_DISPLAY("no window: " << error);
    Window& window = engine.addSystem<Window>(std::move(*opened));
    auto created = Renderer::create(engine, window, &error);
    if (!created) SKY_NO_DISPLAY("no renderer: " << error);
    auto& input = engine.addSystem<InputSystem>();
    auto& ui = engine.addSystem<UiSystem>(engine, input);
    Renderer& renderer = engine.addSystem<Renderer>(std::move(*created));
    WindowInputLink link(window, input, engine.screen());

    Scene& scene = engine.scenes().createActiveScene("WindowedUi");
    Canvas& canvas = makeCanvas(scene, "Canvas");
    TestPanel panel = buildTestPanel(canvas, ui.theme());
    int clicks = 0;
    panel.play->onClick.addListener(Action([&] { ++clicks; }));

    for (int i = 0; i < 3; ++i) engine.advance(1.0 / 60.0);
    ASSERT_GT(renderer.stats().overlayQuads, 100) << "the UI's draw list reaches the renderer";

    const std::string path = SKYRACE_UI_TEST_OUTPUT_DIR "/ui_test_panel_window.png";
    bool saved = false;
    renderer.requestScreenshot(path, [&](bool ok) { saved = ok; });
    engine.advance(1.0 / 60.0);
    EXPECT_TRUE(saved);
    EXPECT_TRUE(std::filesystem::exists(path));

    renderer.drawFrame();
    const eng::Image frame = renderer.readPixels();
    ASSERT_EQ(frame.width, engine.screen().width);
    const Color play = pixel(frame, lowerMiddle(*panel.play));
    EXPECT_GT(play.r, 0.85f);
    EXPECT_GT(play.r, play.b + 0.5f) << "the play button is orange";
    const Color locked = pixel(frame, lowerMiddle(*panel.locked));
    EXPECT_LT(std::fabs(locked.r - locked.b), 0.2f) << "the locked button is greyed";
    const Rect title = panel.title->screenRect();
    int gold = 0;
    for (int y = static_cast<int>(title.y); y < static_cast<int>(title.y + title.h); ++y)
        for (int x = static_cast<int>(title.x); x < static_cast<int>(title.x + title.w); ++x) {
            const Color c = pixel(frame, {static_cast<float>(x), static_cast<float>(y)});
            gold += c.r > 0.8f && c.g > 0.6f && c.b < 0.4f;
        }
    EXPECT_GT(gold, 500) << "the title's letters are drawn";

    // A click in window coordinates (top-left origin) on the play button.
    const Vec2 at = lowerMiddle(*panel.play);
    testsupport::clickInWindow(window, at);
    engine.advance(1.0 / 60.0);
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace eng::ui::test
