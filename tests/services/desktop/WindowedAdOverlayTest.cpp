// The ad overlay in a real window, composed as the windowed game composes
// it: a banner over the game's picture, then an interstitial panel over the
// whole screen, each saved as a screenshot and checked pixel by pixel; a
// mouse click made of SDL events on the enabled close button closes the ad
// and the game's picture comes back; a rewarded video of the other network
// shows its reward line and a close button enabled at once. Skips when there is no display or no
// OpenGL 3.3 renderer (run it under xvfb-run).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/WindowInputLink.h"
#include "services/ads/sdk/applovin/MaxSdk.h"
#include "services/ads/sdk/gma/MobileAds.h"
#include "tests/services/desktop/DesktopTestSupport.h"
#include "tests/services/desktop/WindowedTestSupport.h"
#include "tests/support/FakeClockConfig.h"
#include "tests/support/WindowClick.h"
#include "tests/support/WindowedSkip.h"

// Under the sanitizers, leak checking is off for this program only: libdbus
// (opened by SDL's video start-up) and the software GL driver keep
// allocations to process exit that no call releases. The same overlay code
// is leak-checked by the headless services_desktop_tests.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace desktoptest {
namespace {

using eng::Color;
using eng::Rect;
using eng::Vec2;

Color pixel(const eng::Image& img, Vec2 p) {
    const int x = std::clamp(static_cast<int>(p.x), 0, img.width - 1);
    const int y = std::clamp(static_cast<int>(p.y), 0, img.height - 1);
    const std::size_t i = static_cast<std::size_t>((y * img.width + x) * 4);
    return {img.rgba[i] / 255.0f, img.rgba[i + 1] / 255.0f, img.rgba[i + 2] / 255.0f, 1.0f};
}

// The share of the pixels in `r` for which `test` holds.
template <class F>
float share(const eng::Image& img, Rect r, F&& test) {
    int hits = 0, all = 0;
    for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.h); ++y)
        for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.w); ++x) {
            ++all;
            hits += test(pixel(img, {static_cast<float>(x), static_cast<float>(y)})) ? 1 : 0;
        }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

const app::AdOverlay::Label* findLabel(const app::AdOverlay& overlay, const std::string& text) {
    for (const auto& l : overlay.labels())
        if (l.text == text) return &l;
    return nullptr;
}

bool sky(const Color& c) { return c.b > 0.8f && c.g > 0.55f && c.r < 0.5f; }
bool dark(const Color& c) { return std::max({c.r, c.g, c.b}) < 0.25f; }
bool red(const Color& c) { return c.r > 0.7f && c.g < 0.4f && c.b < 0.4f; }
bool grey(const Color& c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}) < 0.12f && c.r > 0.3f; }
bool green(const Color& c) { return c.g > 0.6f && c.r < 0.5f && c.b < 0.4f; }
bool white(const Color& c) { return std::min({c.r, c.g, c.b}) > 0.85f; }

TEST(WindowedAdOverlayTest, BannerAndInterstitialAreDrawnInTheWindowAndTheCloseButtonClosesTheAd) {
    eng::Log::setConsoleEnabled(false);
    TempDir dir;
    eng::Engine engine(testsupport::fakeClockConfig(true));
    const GameWindow opened = openGameWindow(engine);
    if (!opened.renderer) SKY_NO_DISPLAY(opened.error);
    eng::Window& window = *opened.window;
    eng::Renderer& renderer = *opened.renderer;
    eng::ui::WindowInputLink link(window, *opened.input, engine.screen());

    installWindowedServices(engine, dir.path());
    app::AdOverlay& overlay = *engine.system<app::AdOverlay>();

    // The game's picture: a sky-blue screen.
    eng::Scene& scene = engine.scenes().createActiveScene("Game");
    eng::ui::Canvas& canvas = eng::ui::makeCanvas(scene, "Backdrop");
    eng::ui::makeStretched(canvas.object(), "Sky").object().addComponent<eng::ui::Image>().color = {0.35f, 0.68f, 0.98f, 1};

    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) engine.advance(kFrame);
    };
    auto screenshot = [&](const std::string& name) {
        eng::Image image = desktoptest::screenshot(renderer, name, [&] { frames(1); });
        const std::string path = SKYRACE_ADS_TEST_OUTPUT_DIR "/" + name;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        return image;
    };

    // A banner at the bottom centre, over the game.
    gma::MobileAds& admob = *engine.service<gma::MobileAds>();
    auto banner = admob.CreateBannerView(gma::kTestBannerUnit, gma::AdSize::Banner, gma::AdPosition::Bottom);
    banner->LoadAd({});
    frames(3);
    const eng::Image withBanner = screenshot("ads_banner_window.png");
    ASSERT_EQ(withBanner.width, engine.screen().width);
    const float density = engine.screen().dpiScale;
    const Rect bannerRect{(engine.screen().width - 320 * density) / 2, 0, 320 * density, 50 * density};
    EXPECT_GT(share(withBanner, bannerRect, [](const Color& c) { return !sky(c); }), 0.95f) << "the banner covers its rectangle";
    EXPECT_GT(share(withBanner, {0, 100, 300, 300}, sky), 0.99f) << "the game shows around it";

    // An interstitial over everything, its close button enabled after 2 s.
    std::shared_ptr<gma::InterstitialAd> ad;
    int closed = 0;
    admob.LoadInterstitialAd(gma::kTestInterstitialUnit, {}, [&](std::shared_ptr<gma::InterstitialAd> loaded, const auto&) {
        ad = loaded;
        if (ad) ad->OnAdFullScreenContentClosed.subscribe([&] { ++closed; });
    });
    frames(2);
    ASSERT_TRUE(ad);
    ad->Show();
    frames(30);
    ASSERT_TRUE(overlay.fullScreenShowing());
    const app::AdPanelLayout layout = app::AdPanelLayout::on(engine.screen());
    const Rect close = layout.closeButton;
    const eng::Image disabledClose = screenshot("ads_interstitial_close_disabled_window.png");
    EXPECT_LT(share(disabledClose, close, red), 0.02f) << "the close button is greyed for the first 2 s";
    EXPECT_GT(share(disabledClose, close, grey), 0.3f) << "the close button is greyed for the first 2 s";

    frames(119);
    const eng::Image withPanel = screenshot("ads_interstitial_window.png");
    const Rect leftOfCard{10, 100, layout.card.x - 20, 300};
    EXPECT_GT(share(withPanel, leftOfCard, dark), 0.99f) << "the game is dimmed beside the card";
    EXPECT_GT(share(withPanel, bannerRect, [](const Color& c) { return std::max({c.r, c.g, c.b}) < 0.3f; }), 0.9f)
        << "the panel covers the banner too";
    EXPECT_GT(share(withPanel, close, red), 0.4f) << "the enabled close button is red";
    const app::AdOverlay::Label* title = findLabel(overlay, "Interstitial ad");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(share(withPanel, title->box, white), 0.15f) << "the title's letters are drawn";
    const app::AdOverlay::Label* countdown = findLabel(overlay, "3");
    ASSERT_NE(countdown, nullptr) << "2.5 s into a 5 s ad";
    EXPECT_GT(share(withPanel, countdown->box, white), 0.15f);

    // A click in window coordinates (top-left origin) on the close button.
    const Vec2 at{close.x + close.w * 0.5f, close.y + close.h * 0.5f};
    testsupport::clickInWindow(window, at);
    frames(1);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(overlay.fullScreenShowing());
    renderer.drawFrame();
    const eng::Image after = renderer.readPixels();
    EXPECT_GT(share(after, leftOfCard, sky), 0.99f) << "the game's picture is back";

    // A rewarded video of the other network: "Reward in N s" under the countdown.
    applovin::MaxSdk& max = *engine.service<applovin::MaxSdk>();
    max.SetSdkKey("desktop-test-sdk-key");
    max.InitializeSdk();
    frames(40);
    ASSERT_TRUE(max.IsInitialized());
    max.LoadRewardedAd("0123456789abcdef");
    frames(2);
    ASSERT_TRUE(max.IsRewardedAdReady("0123456789abcdef"));
    max.ShowRewardedAd("0123456789abcdef");
    frames(60);
    const eng::Image rewarded = screenshot("ads_rewarded_window.png");
    const app::AdOverlay::Label* reward = findLabel(overlay, "Reward in 4 s");
    ASSERT_NE(reward, nullptr) << "1 s into a 5 s rewarded video";
    EXPECT_GT(share(rewarded, reward->box, green), 0.1f) << "the reward line is drawn in green";
    ASSERT_NE(findLabel(overlay, "AppLovin MAX"), nullptr);
    EXPECT_GT(share(rewarded, close, red), 0.4f) << "a rewarded video may be closed at once";
}

}  // namespace
}  // namespace desktoptest
