#pragma once
// The autoplay bot's way through the main menu to a level, pressing only
// what a player sees: claims the daily reward when its panel is up, opens
// level selection from the main panel and presses the wanted level's button.
// Buttons are found through the menu's components (MainMenu,
// DreloDailyReward, LevelSelection), not their object names, and pressed
// with the pointer at their screen rectangles; one press, then a pause for
// the panels to come in, as a player reads before pressing on.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace eng {
class Engine;
namespace ui {
class UiElement;
}
}  // namespace eng

namespace app {

class PointerDriver;

class MenuNavigator {
public:
    static constexpr double kPauseSeconds = 0.5;  // between two presses

    MenuNavigator(eng::Engine& engine, PointerDriver& finger) : engine_(engine), finger_(finger) {}

    // One frame toward pressing level `level`'s button (0-based). False when
    // no main menu is up (the splash, a loading panel, a level).
    bool step(int level);

    // A line for the daily reward once claimed and paid (coins, the cycle's
    // entry, the balance before and after), handed out once.
    std::optional<nlohmann::json> takeEvent();
    // Why the wanted level cannot be pressed (locked, absent), else empty.
    const std::string& blocked() const { return blocked_; }
    // The level records level selection lists (0 until it has been seen).
    int levelCount() const { return levelCount_; }

private:
    bool press(const eng::ui::UiElement& element);
    bool claimDailyReward();
    void watchClaim();

    eng::Engine& engine_;
    PointerDriver& finger_;
    double lastPress_ = -1.0;
    int levelCount_ = 0;
    std::string blocked_;
    bool claimPressed_ = false;
    int coinsBeforeClaim_ = 0;
    int claimEntry_ = 0;
    std::optional<nlohmann::json> event_;
    bool eventGiven_ = false;
};

}  // namespace app
