#pragma once
// "2 - Main Menu", built from scenes/main-menu.json (texts, colours, the
// rectangle of every widget, the daily rewards, the music and effects) and
// texts/menu.json, with the level buttons from level-selection.json and the
// planes from planes/garage.json. One canvas ("Menu Canvas", MainMenu on it)
// holds the four exclusive panels and, drawn above them, the pop-ups; every
// pop-up's dimmer takes every pointer, so nothing behind it is pressed.
//
// Object names (Scene::find; a button's screen rectangle is
// UiElement::screenRect() of its Button). They are the autoplay bot's contract.
//   Main panel "Main Menu Panel":
//     "Play Button"          opens level selection
//     "Garage Button"        opens the garage (MainMenu's PlaneSelectionButton),
//                            behind the short "Fake Panel"
//     "Daily Reward Button"  shows "Daily Reward Panel" (today's day pressable when due)
//     "Settings Button"      opens settings (SettingsPanelButton)
//     "Rate Us Button"       shows "Rate Us Panel"
//     "More Games Button"    opens the maker's store page (MoreGames)
//     "Main Coin Counter"    with its label "Coins" (every coin counter is in TotalCoins)
//     "Main Coin Plus Button" shows "Get More Coins Panel" (as do the other "... Coin Plus Button"s)
//     "Nitro Counter"        with its label "Nitros" (TotalNOs)
//     "Nitro Reward Button"  rewarded ad for one nitro charge (Bost_VideoReward_Fun)
//     "Free Coins Button"    rewarded ad for 50..199 coins (RewardCoins), then "Reward Coins Panel"
//   Level panel "Level Panel" (LevelSelection):
//     "Level Scroll" > "Content" > "Level 1" ... "Level N" (Level, pulsing while
//       current; levelName), each holding "Current Marker", "Level Button 1"..
//       (levelButtonName; with "Number", "Star 1".."Star 3" and "Locked") and "Reward Button"
//       (rewarded ad that opens the level after the current one)
//     "Levels Back Button"   to the garage; "Levels Home Button" to the main panel;
//     "Levels Coin Plus Button"
//   Garage "Plane Selection Panel" (PlayerSelection):
//     "Plane View" showing the plane ("Plane Model 0".. , one active), "Plane Name",
//     "Prev Plane Button", "Next Plane Button", "Top Speed Bar", "Acceleration Bar",
//     "Handling Bar", "Price" with "Price Text", "Buy Button", "Ads Counter Button"
//     with "Ads Counter Text", "Select Button" (to level selection), "Paint Button"
//     with "Paint Text", "Garage Back Button" (to the main panel), "Garage Coin Plus
//     Button", and the pop-up "Not Enough Coins Panel" with "Get Coins Button" and
//     "Not Enough Coins OK Button"
//   Settings "Settings Panel": "Music Slider", "Sound Slider", "Invert Pitch
//     Toggle" (stores "InvertPitch" 0 or 1), "Settings Close Button"
//   Pop-ups, in drawing order:
//     "Get More Coins Panel": "More Coins Button" (rewarded ad for 1000 coins),
//       "More Coins Close Button"; then "Congratulation Panel" with "Congratulation OK Button"
//     "Reward Coins Panel": "Reward Coins Amount", "Reward Coins OK Button"
//     "Daily Reward Panel" (on "Daily Reward", DreloDailyReward): "Day 1".."Day 7",
//       "Daily Reward Close Button", and "Claim Panel" with "Claim Coins",
//       "Claim Button", "Double Reward Button", "Claim Later Button"
//     "Rate Us Panel" (on "Rate Us", RateUs): "Rate Star Button 1".."5", "Rate Us Later Button"
//     "Fake Panel" (FakeLoadingScript): "Fake Bar", "Fake Percentage"; closes itself
//   "Sound Manager": the menu's music and the "Click" effect of every button.
#include <memory>
#include <string>

#include "content/ContentLibrary.h"
#include "engine/core/Scene.h"

namespace content {

inline constexpr const char* kMenuCanvasName = "Menu Canvas";
inline constexpr const char* kMainMenuPanelName = "Main Menu Panel";
inline constexpr const char* kLevelPanelName = "Level Panel";
inline constexpr const char* kPlaneSelectionPanelName = "Plane Selection Panel";
inline constexpr const char* kSettingsPanelName = "Settings Panel";
inline constexpr const char* kMenuPlayButtonName = "Play Button";
inline constexpr const char* kGarageButtonName = "Garage Button";
inline constexpr const char* kDailyRewardButtonName = "Daily Reward Button";
inline constexpr const char* kSettingsButtonName = "Settings Button";
inline constexpr const char* kRateUsButtonName = "Rate Us Button";
inline constexpr const char* kMoreGamesButtonName = "More Games Button";
inline constexpr const char* kMainCoinPlusButtonName = "Main Coin Plus Button";
inline constexpr const char* kNitroRewardButtonName = "Nitro Reward Button";
inline constexpr const char* kFreeCoinsButtonName = "Free Coins Button";
inline constexpr const char* kLevelScrollName = "Level Scroll";
inline constexpr const char* kLevelCurrentMarkerName = "Current Marker";
inline constexpr const char* kLevelLockedName = "Locked";
inline constexpr const char* kLevelRewardButtonName = "Reward Button";
inline constexpr const char* kLevelsBackButtonName = "Levels Back Button";
inline constexpr const char* kLevelsHomeButtonName = "Levels Home Button";
inline constexpr const char* kPlaneViewName = "Plane View";
inline constexpr const char* kPlaneNameName = "Plane Name";
inline constexpr const char* kPrevPlaneButtonName = "Prev Plane Button";
inline constexpr const char* kNextPlaneButtonName = "Next Plane Button";
inline constexpr const char* kTopSpeedBarName = "Top Speed Bar";
inline constexpr const char* kAccelerationBarName = "Acceleration Bar";
inline constexpr const char* kHandlingBarName = "Handling Bar";
inline constexpr const char* kPriceName = "Price";
inline constexpr const char* kBuyButtonName = "Buy Button";
inline constexpr const char* kAdsCounterButtonName = "Ads Counter Button";
inline constexpr const char* kSelectButtonName = "Select Button";
inline constexpr const char* kPaintButtonName = "Paint Button";
inline constexpr const char* kGarageBackButtonName = "Garage Back Button";
inline constexpr const char* kNotEnoughCoinsPanelName = "Not Enough Coins Panel";
inline constexpr const char* kMusicSliderName = "Music Slider";
inline constexpr const char* kSoundSliderName = "Sound Slider";
inline constexpr const char* kInvertPitchToggleName = "Invert Pitch Toggle";
inline constexpr const char* kSettingsCloseButtonName = "Settings Close Button";
inline constexpr const char* kGetMoreCoinsPanelName = "Get More Coins Panel";
inline constexpr const char* kMoreCoinsButtonName = "More Coins Button";
inline constexpr const char* kCongratulationPanelName = "Congratulation Panel";
inline constexpr const char* kRewardCoinsPanelName = "Reward Coins Panel";
inline constexpr const char* kDailyRewardName = "Daily Reward";
inline constexpr const char* kDailyRewardPanelName = "Daily Reward Panel";
inline constexpr const char* kDailyRewardCloseButtonName = "Daily Reward Close Button";
inline constexpr const char* kClaimPanelName = "Claim Panel";
inline constexpr const char* kClaimButtonName = "Claim Button";
inline constexpr const char* kDoubleRewardButtonName = "Double Reward Button";
inline constexpr const char* kRateUsName = "Rate Us";
inline constexpr const char* kRateUsPanelName = "Rate Us Panel";
inline constexpr const char* kFakePanelName = "Fake Panel";
inline constexpr const char* kSoundManagerName = "Sound Manager";
// The settings key of the flight stick's pitch direction (integer 0 or 1).
inline constexpr const char* kInvertPitchKey = "InvertPitch";

// "Level 1" and "Level Button 1" for index 0; "Day 1", "Rate Star Button 1" likewise.
std::string levelName(int index);
std::string levelButtonName(int index);
std::string dayButtonName(int index);
std::string rateStarButtonName(int index);

class MenuSceneBuilder {
public:
    MenuSceneBuilder(std::shared_ptr<const ContentLibrary> library, const MenuSceneData& data)
        : library_(std::move(library)), data_(data) {}

    void build(eng::Scene& scene) const;

private:
    std::shared_ptr<const ContentLibrary> library_;
    MenuSceneData data_;
};

}  // namespace content
