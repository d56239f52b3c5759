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
class SceneObject;
namespace ui {
class Button;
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
    // no main menu is up (the splash, a loading panel, a level). With
    // `buyPlane`, the way goes through the garage first: the first plane
    // on sale that the coins pay for is bought and selected (selecting
    // leads on to level selection).
    bool step(int level, bool buyPlane = false);
    // The garage plane bought and selected (its index and name), once done.
    std::optional<int> boughtPlane() const { return bought_; }
    const std::string& boughtName() const { return boughtName_; }
    int coinsBeforePurchase() const { return coinsBeforePurchase_; }
    int coinsAfterPurchase() const { return coinsAfterPurchase_; }

    // A line for the daily reward once claimed and paid (coins, the cycle's
    // entry, the balance before and after), handed out once.
    std::optional<nlohmann::json> takeEvent();
    // Why the wanted level cannot be pressed (locked, absent), else empty.
    const std::string& blocked() const { return blocked_; }
    // The level records level selection lists (0 until it has been seen).
    int levelCount() const { return levelCount_; }

    // A shown, pressable button under `root` named `name`, else the first
    // whose label reads `label` (letter case aside): what a player looks for.
    static eng::ui::Button* buttonFor(eng::SceneObject& root, const std::string& name, const std::string& label);

private:
    bool press(const eng::ui::UiElement& element);
    bool claimDailyReward();
    bool garage();  // true while the garage has something to press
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
    std::optional<int> bought_;
    bool selected_ = false;
    std::string boughtName_;
    int coinsBeforePurchase_ = 0, coinsAfterPurchase_ = 0;
    int browsed_ = 0;  // next presses without finding a plane to buy
    bool eventGiven_ = false;
};

}  // namespace app
