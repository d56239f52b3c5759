// The main menu drawn in a real window (run it under xvfb-run): each panel
// and pop-up opened as a player opens them and saved as a screenshot next to
// the test program, to look at. The check here is only that each one drew
// something of its own over the sky. Skips without a display or OpenGL 3.3.
#include <gtest/gtest.h>

#include <functional>

#include "meta/GameCurrency.h"
#include "meta/LevelPrefs.h"
#include "tests/content/MenuSceneFixture.h"
#include "tests/content/WindowShot.h"
#include "tests/support/WindowedSkip.h"

namespace content::test {
namespace {

struct MenuWindow : MenuSceneFixture {
    MenuWindow() : MenuSceneFixture(true) {}

    eng::Image shoot(const std::string& file) {
        return shootNextFrame(*renderer, file, [this] { step(); });
    }
    // The share of pixels that differ from the other picture.
    static double differs(const eng::Image& a, const eng::Image& b) {
        if (a.rgba.size() != b.rgba.size() || a.rgba.empty()) return 1.0;
        std::size_t n = 0;
        for (std::size_t i = 0; i + 3 < a.rgba.size(); i += 4)
            if (std::abs(int(a.rgba[i]) - int(b.rgba[i])) + std::abs(int(a.rgba[i + 1]) - int(b.rgba[i + 1])) +
                    std::abs(int(a.rgba[i + 2]) - int(b.rgba[i + 2])) > 24)
                ++n;
        return double(n) / double(a.rgba.size() / 4);
    }
};

TEST_F(MenuWindow, EveryPanelAndPopupDraws) {
    if (!renderer) SKY_NO_DISPLAY("no window: " << windowError);
    // Some progress, so that level selection has stars and a locked level.
    engine.settings().setInt(meta::LevelPrefs::UnlckedLevel + "0", 1);
    engine.settings().setInt(meta::LevelPrefs::starsKey(0, 0), 3);
    openMenu();
    meta::GameCurrency::AddCurrency(1250, "Test", "5", gameanalytics::GAResourceFlowType::Source);
    run(0.3);
    const eng::Image daily = shoot("menu_daily_reward.png");
    press(kDailyRewardCloseButtonName);
    run(0.2);
    const eng::Image main = shoot("menu_main.png");
    EXPECT_GT(differs(daily, main), 0.2) << "the daily reward pop-up";

    struct Shot {
        const char* file;
        std::function<void()> open;
        std::function<void()> close;
    };
    const Shot shots[] = {
        {"menu_levels.png", [&] { press(kMenuPlayButtonName); }, [&] { press(kLevelsHomeButtonName); }},
        {"menu_garage.png",
         [&] {
             press(kGarageButtonName);
             run(data().fakePanelSeconds + 0.7);
         },
         [&] { press(kGarageBackButtonName); }},
        {"menu_garage_locked.png",
         [&] {
             press(kGarageButtonName);
             run(data().fakePanelSeconds + 0.7);
             press(kNextPlaneButtonName);
         },
         [&] { press(kGarageBackButtonName); }},
        {"menu_settings.png", [&] { press(kSettingsButtonName); }, [&] { press(kSettingsCloseButtonName); }},
        {"menu_rate_us.png", [&] { press(kRateUsButtonName); }, [&] { press("Rate Us Later Button"); }},
        {"menu_more_coins.png", [&] { press(kMainCoinPlusButtonName); }, [&] { press("More Coins Close Button"); }},
        {"menu_claim.png",
         [&] {
             press(kDailyRewardButtonName);
             press(dayButtonName(0));
         },
         [&] { press("Claim Later Button"); press(kDailyRewardCloseButtonName); }},
    };
    for (const Shot& s : shots) {
        SCOPED_TRACE(s.file);
        s.open();
        run(0.3);
        EXPECT_GT(differs(shoot(s.file), main), 0.1);
        s.close();
        run(0.2);
    }
}

}  // namespace
}  // namespace content::test
