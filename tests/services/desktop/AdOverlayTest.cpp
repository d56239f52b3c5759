// The ad overlay's draw list and pointer handling in a headless engine: a
// full-screen panel over the whole screen with the network, format, unit,
// countdown and a close button that looks and acts disabled until the
// network enables it; presses while it shows (on the close button or
// anywhere else) never reach the game's buttons below, and reach them again
// once it is closed; banners and MRECs drawn at their networks' rectangles.
#include <algorithm>
#include <cmath>

#include "engine/ui/Button.h"
#include "engine/ui/UiBuilder.h"
#include "services/ads/sdk/applovin/DesktopMaxSdk.h"
#include "services/ads/sdk/gma/DesktopMobileAds.h"
#include "tests/services/desktop/AdDrivers.h"
#include "tests/services/desktop/DesktopTestSupport.h"

namespace desktoptest {
namespace {

using eng::Rect;
using eng::Vec2;

bool sameRect(const Rect& a, const Rect& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f && std::fabs(a.w - b.w) < 0.01f &&
           std::fabs(a.h - b.h) < 0.01f;
}
bool sameColor(const eng::Color& a, const eng::Color& b) {
    return std::fabs(a.r - b.r) < 0.01f && std::fabs(a.g - b.g) < 0.01f && std::fabs(a.b - b.b) < 0.01f;
}
bool inside(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
           inner.y + inner.h <= outer.y + outer.h + 0.5f;
}
Vec2 centreOf(const Rect& r) { return {r.x + r.w * 0.5f, r.y + r.h * 0.5f}; }

bool drewRect(const app::AdOverlay& overlay, const Rect& r) {
    const auto& quads = overlay.drawList().quads();
    return std::any_of(quads.begin(), quads.end(), [&](const eng::DrawQuad& q) { return sameRect(q.rect, r); });
}
// Whether a quad of this colour was drawn inside `area`.
bool drewColorIn(const app::AdOverlay& overlay, const Rect& area, const eng::Color& color) {
    const auto& quads = overlay.drawList().quads();
    return std::any_of(quads.begin(), quads.end(),
                       [&](const eng::DrawQuad& q) { return inside(q.rect, area) && sameColor(q.color, color); });
}
bool drewText(const app::AdOverlay& overlay, const std::string& text) {
    const auto& labels = overlay.labels();
    return std::any_of(labels.begin(), labels.end(), [&](const app::AdOverlay::Label& l) { return l.text == text; });
}

// Settings of a windowed run (panels wait for the player's close), every load
// filling at once, 5 s ads whose close button is enabled after 2 s.
app::OutsideServices::Settings windowedSettings(const std::filesystem::path& dir) {
    app::Options options = headlessOptions();
    options.admobLatency = 0;
    options.maxLatency = 0;
    options.adDuration = 5;
    app::OutsideServices::Settings s = app::OutsideServices::settingsFrom(options, dir);
    s.admob.closeWhenWatched = false;
    s.max.closeWhenWatched = false;
    return s;
}

struct PanelCase {
    const char* name;
    Network network;
    adsdk::AdFormat format;
    const char* title;
    bool closeEnabledAtOnce;  // rewarded ads may be closed early, for no pay
    const char* footer;       // a text under the countdown at the start, or null
};

class GameUiTest : public DesktopServicesTest {
protected:
    // The game's UI under the panel: a big pause button at the top right
    // (where the close button goes) and a button in the middle.
    void buildGameUi() {
        eng::Scene& scene = engine->scenes().createActiveScene("Game");
        canvas = &eng::ui::makeCanvas(scene, "HUD");
        const eng::ui::UiTheme theme;
        pause = &eng::ui::makeButton(canvas->object(), "Pause", "II", theme, {1, 1}, {0, 0}, {420, 420});
        middle = &eng::ui::makeButton(canvas->object(), "Play", "Play", theme, {0.5f, 0.5f}, {0, 0}, {600, 300});
        pause->onClick.addListener(eng::Action([this] { ++pauseClicks; }));
        middle->onClick.addListener(eng::Action([this] { ++middleClicks; }));
    }

    eng::ui::Canvas* canvas = nullptr;
    eng::ui::Button* pause = nullptr;
    eng::ui::Button* middle = nullptr;
    int pauseClicks = 0;
    int middleClicks = 0;
};

class AdPanelTest : public GameUiTest, public ::testing::WithParamInterface<PanelCase> {};

TEST_P(AdPanelTest, PanelCoversTheScreenAndOnlyItsEnabledCloseButtonClosesIt) {
    const PanelCase& c = GetParam();
    start(windowedSettings(dir.path()));
    buildGameUi();
    auto ad = makeDriver(c.network, *engine, insideFrame, c.format);
    ad->initialise();
    runFor(0.6);
    ASSERT_TRUE(ad->initialised);
    ad->load();
    ASSERT_TRUE(runUntil([&] { return ad->loadedAt.has_value(); }));
    ASSERT_TRUE(ad->loaded);
    ad->show();
    frame();

    // What is drawn.
    ASSERT_TRUE(overlay->fullScreenShowing());
    EXPECT_TRUE(drewRect(*overlay, {0, 0, 1280, 720})) << "the dimmed background covers the screen";
    for (const std::string& text : {std::string(ad->network()), std::string(c.title), ad->unit, std::string("5")})
        EXPECT_TRUE(drewText(*overlay, text)) << text;
    if (c.footer) {
        EXPECT_TRUE(drewText(*overlay, c.footer)) << c.footer;
    }
    const Rect close = *overlay->closeButton();
    EXPECT_GT(close.x, 1280 * 0.8f) << "top right";
    EXPECT_GT(close.y, 720 * 0.75f) << "top right";
    EXPECT_TRUE(drewText(*overlay, "\u2715"));
    const eng::ui::UiTheme theme;
    EXPECT_EQ(drewColorIn(*overlay, close, theme.danger), c.closeEnabledAtOnce) << "the disabled look";

    // The game's buttons really are under the close button and the card.
    const Vec2 onClose = centreOf(close);
    const Vec2 onCard = {640, 360};
    ASSERT_TRUE(pause->screenRect().contains(onClose.x, onClose.y));
    ASSERT_TRUE(middle->screenRect().contains(onCard.x, onCard.y));

    if (!c.closeEnabledAtOnce) {
        tap(onClose);
        EXPECT_TRUE(overlay->fullScreenShowing()) << "a disabled close button does not close";
        runFor(2.0);
        EXPECT_TRUE(drewColorIn(*overlay, close, theme.danger)) << "enabled after the skip time";
        EXPECT_TRUE(drewText(*overlay, "You can close the ad now"));
    }
    tap(onCard);
    EXPECT_TRUE(overlay->fullScreenShowing()) << "the card is no close button";
    EXPECT_EQ(ad->closed, 0);

    tap(onClose);
    EXPECT_EQ(ad->closed, 1) << "the close reached the game in the frame of the press";
    EXPECT_FALSE(overlay->fullScreenShowing());
    EXPECT_FALSE(overlay->closeButton().has_value());
    EXPECT_EQ(ad->rewards, 0) << "closed before the end: no pay";
    EXPECT_EQ(pauseClicks, 0) << "no press reached the game while the panel showed";
    EXPECT_EQ(middleClicks, 0);

    tap(onClose);
    tap(onCard);
    EXPECT_EQ(pauseClicks, 1) << "with the panel gone the game gets its presses again";
    EXPECT_EQ(middleClicks, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Panels, AdPanelTest,
    ::testing::Values(PanelCase{"AdMobInterstitial", Network::AdMob, adsdk::AdFormat::Interstitial, "Interstitial ad",
                                false, nullptr},
                      PanelCase{"MaxRewarded", Network::Max, adsdk::AdFormat::Rewarded, "Rewarded video", true,
                                "Reward in 5 s"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameUiTest, AStickHeldWhenThePanelComesUpLetsGoWhenTheFingerLifts) {
    start(windowedSettings(dir.path()));
    buildGameUi();
    eng::ui::Joystick& stick = eng::ui::makeJoystick(canvas->object(), "Stick", eng::ui::UiTheme(), {0, 0}, {300, 300}, 300);
    auto ad = makeDriver(Network::AdMob, *engine, insideFrame, adsdk::AdFormat::Interstitial);
    ad->load();
    ASSERT_TRUE(runUntil([&] { return ad->loaded; }));

    const Vec2 base = centreOf(stick.screenRect());
    input->pointerDown(0, base);
    input->pointerMove(0, base + Vec2{60, 0});
    frame();
    ASSERT_TRUE(stick.held());
    ASSERT_GT(stick.direction().x, 0.1f);

    ad->show();
    frame();
    ASSERT_TRUE(overlay->fullScreenShowing());
    input->pointerUp(0, base + Vec2{60, 0});
    frame();
    EXPECT_FALSE(stick.held()) << "the release of a press made before the ad still reaches the stick";
    EXPECT_EQ(stick.direction(), Vec2(0.0f));

    input->pointerDown(1, base);
    frame();
    EXPECT_FALSE(stick.held()) << "a new press while the ad shows goes to the panel";
}

using BannerTest = DesktopServicesTest;

TEST_F(BannerTest, BannersAndMrecsAreDrawnAtTheirNetworksRectanglesWhileVisible) {
    start(windowedSettings(dir.path()));
    gma::MobileAds& admob = *engine->service<gma::MobileAds>();
    applovin::MaxSdk& max = *engine->service<applovin::MaxSdk>();
    max.SetSdkKey("desktop-test-sdk-key");
    max.InitializeSdk();
    runFor(0.6);
    ASSERT_TRUE(max.IsInitialized());

    auto banner = admob.CreateBannerView(AdMobDriver::kUnit, gma::AdSize::Banner, gma::AdPosition::TopRight);
    banner->LoadAd({});
    max.CreateMRec(MaxDriver::kUnit, applovin::AdViewPosition::BottomCenter);
    max.ShowMRec(MaxDriver::kUnit);
    runFor(0.1);

    // 1280x720 at one pixel per dp; the draw list's origin is the bottom left.
    const Rect bannerRect{1280 - 320, 720 - 50, 320, 50};
    const Rect mrecRect{(1280 - 300) / 2.0f, 0, 300, 250};
    EXPECT_TRUE(drewRect(*overlay, bannerRect));
    EXPECT_TRUE(drewRect(*overlay, mrecRect));
    EXPECT_TRUE(drewText(*overlay, "AdMob banner 320x50 TopRight"));
    EXPECT_TRUE(drewText(*overlay, "AppLovin MAX MREC 300x250 BottomCenter"));
    for (const auto& label : overlay->labels())
        if (label.text != "Ad") {
            EXPECT_TRUE(inside(label.box, bannerRect) || inside(label.box, mrecRect))
                << label.text << " stays inside its rectangle";
        }
    EXPECT_FALSE(overlay->fullScreenShowing()) << "banners leave the game its presses";

    banner->Hide();
    frame();
    EXPECT_FALSE(drewRect(*overlay, bannerRect));
    EXPECT_TRUE(drewRect(*overlay, mrecRect));
    max.HideMRec(MaxDriver::kUnit);
    frame();
    EXPECT_TRUE(overlay->drawList().quads().empty());
}

}  // namespace
}  // namespace desktoptest
