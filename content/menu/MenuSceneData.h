#pragma once
// The menu and splash screens as their files hold them, once read and
// checked (MenuDataReader): every text, colour, rectangle and amount the
// menu scene builder uses, by key. A library that loaded has every key the
// builder asks for, so it never meets a missing one.
#include <map>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace content {

// One widget's rectangle on its parent, on the 1920 x 1080 reference:
// anchor and pivot at `anchor`, placed `at` from it. `font` 0: the theme's size.
struct MenuRect {
    eng::Vec2 anchor{0.5f, 0.5f};
    eng::Vec2 at{0.0f, 0.0f};
    eng::Vec2 size{100.0f, 100.0f};
    float font = 0.0f;
};

struct MenuMusic {
    std::string clip;
    bool automatic = true;
};

struct MenuEffect {
    std::string name;  // what callers ask for ("Click")
    std::string clip;  // the game's sound of that name
};

// scenes/main-menu.json with its texts file.
struct MenuSceneData {
    std::string file;
    std::string textsFile;
    std::map<std::string, std::string> texts;
    std::map<std::string, eng::Color> colors;
    std::map<std::string, MenuRect> layout;
    std::vector<MenuMusic> music;
    std::vector<MenuEffect> effects;
    std::string buttonSound;      // the effect every menu button plays
    std::vector<int> dailyRewards;  // coins per day of the cycle
    float fakePanelSeconds = 1.0f;
    eng::Vec2 levelButtonSize{300.0f, 340.0f};
    float levelButtonGap = 40.0f;
    std::string levelPulse;  // animator controller of the current level's button

    const std::string& text(const std::string& key) const { return texts.at(key); }
    eng::Color color(const std::string& key) const { return colors.at(key); }
    const MenuRect& rect(const std::string& key) const { return layout.at(key); }
};

// scenes/splash.json: shown for `seconds`, then the loader takes it to `next`.
struct SplashSceneData {
    std::string file;
    eng::Color background;
    std::string title, subtitle;
    float seconds = 2.0f;
    std::string next;
};

}  // namespace content
