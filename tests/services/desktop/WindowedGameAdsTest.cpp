// The game's ads in a real window over the desktop networks, through the
// facade and the handler as the program starts them: the top banner, an
// interstitial and a rewarded video, each saved as a screenshot; a rewarded
// video closed early pays nothing, one watched to the end pays once. Skips
// when there is no display or no OpenGL 3.3 renderer (run it under xvfb-run).
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "content/ContentLibrary.h"
#include "content/GameServicesBuilder.h"
#include "engine/core/Lifetime.h"
#include "engine/render/Renderer.h"
#include "engine/render/Window.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdsHandler.h"
#include "tests/services/desktop/DesktopTestSupport.h"
#include "tests/services/desktop/WindowedTestSupport.h"
#include "tests/support/FakeClockConfig.h"
#include "tests/support/Payer.h"

namespace desktoptest {
namespace {

using testsupport::Payer;

bool sky(const eng::Color& c) { return c.b > 0.8f && c.g > 0.55f && c.r < 0.5f; }

// The share of pixels in rows y0..y1 (counted from the bottom, as read
// back) and columns 0..x1 that are not the game's sky.
float notSkyShare(const eng::Image& img, int y0, int y1, int x1 = -1) {
    int hits = 0, all = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = 0; x < (x1 < 0 ? img.width : x1); x += 4) {
            const std::size_t i = static_cast<std::size_t>((y * img.width + x) * 4);
            const eng::Color c{img.rgba[i] / 255.0f, img.rgba[i + 1] / 255.0f, img.rgba[i + 2] / 255.0f, 1};
            ++all;
            hits += sky(c) ? 0 : 1;
        }
    return all ? static_cast<float>(hits) / static_cast<float>(all) : 0.0f;
}

TEST(WindowedGameAdsTest, BannerInterstitialAndRewardedThroughTheFacadeAndOnlyAFullWatchPays) {
    eng::Log::setConsoleEnabled(false);
    eng::StaticLifetimes::resetAll();
    TempDir dir;
    eng::Engine engine(testsupport::fakeClockConfig(true));
    const GameWindow opened = openGameWindow(engine);
    if (!opened.renderer) GTEST_SKIP() << opened.error;
    eng::Renderer& renderer = *opened.renderer;

    app::OutsideServices& services = installWindowedServices(engine, dir.path());
    app::AdOverlay& overlay = *engine.system<app::AdOverlay>();

    eng::Scene& scene = engine.scenes().createActiveScene("Game");
    content::GameServicesBuilder::build(
        scene, content::ContentLibrary::load(std::filesystem::path(SKYRACE_SOURCE_DIR) / "content/data")->adsSettings());
    eng::ui::Canvas& canvas = eng::ui::makeCanvas(scene, "Backdrop");
    eng::ui::makeStretched(canvas.object(), "Sky").object().addComponent<eng::ui::Image>().color = {0.35f, 0.68f, 0.98f, 1};
    Payer& payer = scene.createObject("Payer").addComponent<Payer>();

    // The desktop networks answer from worker threads through the dispatch
    // queue: each frame leaves them a little real time, so a slow machine (a
    // sanitizer build under load) sees the same order of events.
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine.advance(kFrame);
        }
    };
    auto framesUntil = [&](const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) frames(1);
        return done();
    };
    auto bannerShown = [&] {
        for (const app::AdOverlay::Label& label : overlay.labels())
            if (label.text.find("banner") != std::string::npos) return true;
        return false;
    };
    auto screenshot = [&](const std::string& name) { return desktoptest::screenshot(renderer, name, [&] { frames(1); }); };

    frames(60 * 4);  // the handler starts both networks 2 s after its first frame; loads fill at once
    ASSERT_TRUE(services::AdsHandler::Singleton.get());
    services::AdsHandler& handler = *services::AdsHandler::Singleton.get();
    ASSERT_TRUE(handler.isAdaptiveLoaded);
    // No remote address: the failed fetch applies the defaults, which allow
    // the app-open ad before AdMob's start-up completes, so it is up first.
    ASSERT_TRUE(services::AdsHandler::CanAppOpen);
    ASSERT_TRUE(overlay.fullScreenShowing());
    screenshot("game_app_open_window.png");
    frames(150);
    ASSERT_TRUE(services.mobileAds().closeFullScreen());
    frames(5);

    frames(60);  // the closed ad's network loads its next one
    services::AdManager::ShowBanner(services::AdManager::BannerPosition::Top);
    ASSERT_TRUE(framesUntil(bannerShown, 300)) << "the top banner is drawn";
    frames(2);
    const eng::Image banner = screenshot("game_top_banner_window.png");
    const int strip = static_cast<int>(50 * engine.screen().dpiScale);
    EXPECT_GT(notSkyShare(banner, banner.height - strip, banner.height), 0.9f)
        << "the adaptive banner spans the top (rows are read bottom-up)";
    EXPECT_LT(notSkyShare(banner, 100, 300), 0.01f) << "the game shows below it";

    ASSERT_TRUE(framesUntil([&] { return handler.canShowAdmobInterstitialAd() || handler.canShowAppLovinInterstitial(); }, 600))
        << "an interstitial is loaded";
    services::AdManager::ShowInterstitial();
    ASSERT_TRUE(framesUntil([&] { return overlay.fullScreenShowing(); }, 300));
    frames(30);
    const eng::Image interstitial = screenshot("game_interstitial_window.png");
    EXPECT_GT(notSkyShare(interstitial, 100, 300, 200), 0.99f) << "the panel covers the game beside its card";
    frames(120);
    ASSERT_TRUE(services.mobileAds().closeFullScreen());
    frames(5);

    services::AdManager::ShowRewarded(eng::Action(&payer, &Payer::Pay));
    frames(30);
    ASSERT_TRUE(overlay.fullScreenShowing());
    screenshot("game_rewarded_window.png");
    ASSERT_TRUE(services.mobileAds().closeFullScreen()) << "a rewarded video may be closed at once";
    frames(5);
    EXPECT_EQ(payer.paid, 0) << "closed early: nothing paid";

    services::AdManager::ShowRewarded(eng::Action(&payer, &Payer::Pay));
    frames(60 * 6);  // past the 5 s video
    ASSERT_TRUE(overlay.fullScreenShowing());
    ASSERT_TRUE(services.mobileAds().closeFullScreen());
    frames(5);
    EXPECT_EQ(payer.paid, 1) << "watched to the end: paid once";
    eng::StaticLifetimes::resetAll();
}

}  // namespace
}  // namespace desktoptest
