#pragma once
// One level button: its number ("Level " + index + 1), its best stars, the
// lock overlay of a closed level, the current-level marker and, on the level
// after the current one, the reward button. Pressing an open level records
// the choice, tells the level controller which level of its scene to run
// and loads that scene.
#include <vector>

#include "engine/core/Action.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SceneObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

namespace meta {

class Level : public eng::Component {
public:
    // The sound manager's effect a press plays.
    static constexpr const char* kClickSound = "Click";

    // Fields in declared order (set by the scene builder, but LevelNo).
    eng::Handle<eng::SceneObject> Locked;  // optional
    eng::Handle<eng::ui::Button> LevelButton;
    eng::Handle<eng::ui::Button> RewardedButton;  // optional
    eng::Handle<eng::ui::Text> LevelNoText;
    eng::Handle<eng::SceneObject> CurrentLevelActiveObject;
    std::vector<eng::Handle<eng::ui::Image>> Stars;
    int LevelNo = 0;

    void AssignValues(bool isUnlocked, int levelNo, int stars, bool IsCurrent);
    void EnableRewared(eng::Action rewardedAction);
    void SetStars(int stars);
    void LevelButtonCall();

private:
    void PlayClick();
};

}  // namespace meta
