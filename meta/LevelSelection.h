#pragma once
// The level selection panel: one button per level of the current mode, open
// up to the current level (the first not yet won, marked and animated), the
// next one offering a rewarded ad that unlocks it, the rest closed. Each
// enabling scrolls the current level into view. Its current mode is a
// static that the saved state and the level controller read; no operation
// moves it from 0.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "meta/GameMangerHandler.h"
#include "meta/Mode.h"

namespace eng {
class SceneObject;
namespace ui {
class Button;
class RectLayout;
class ScrollView;
}  // namespace ui
}  // namespace eng

namespace meta {

class Level;

class LevelSelection : public eng::Component {
public:
    static inline eng::SceneStatic<std::vector<GameMangerHandler>> gameLevels;
    static inline eng::AppStatic<int> Mode{0};

    static constexpr float kSnapDelay = 0.02f;

    // Fields in declared order (set by the scene builder).
    eng::Handle<eng::SceneObject> PlayerSelection;  // declared; nothing uses it
    std::vector<meta::Mode> Modes;
    meta::Mode* SelectedMode = nullptr;  // Modes[Mode], chosen by EnableLevels
    std::vector<eng::Handle<Level>> LevelList;
    std::vector<GameMangerHandler> Levels;
    eng::Handle<eng::ui::Button> BackButton;

    void onCreate() override;
    void onEnable() override;
    void onFirstFrame() override;

    void EnableLevels();
    void CurrentLevel();
    static void SnapTo(eng::ui::RectLayout& target, eng::ui::RectLayout& contentPanel, eng::ui::ScrollView& scrollRect);
    void RewardedAction();
    void GetPool();

private:
    void AssignButtons();
    void RequestRewardLevel();
    void OnRewardLevelPaid();
    void GiveRewardLevel();
};

}  // namespace meta
