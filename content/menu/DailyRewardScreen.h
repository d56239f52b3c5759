#pragma once
// The daily reward pop-up: DreloDailyReward on an always-live holder (its
// first frame checks once per menu load whether a reward is due), the panel
// with one button per day of the cycle (amounts from the menu file), the
// claim panel with claim, double-for-an-ad and later, and a close button.
// The main panel's button shows the panel at any time; today's day is
// pressable only when a reward is due.
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace content {

class MenuWidgets;

class DailyRewardScreen {
public:
    static void build(MenuWidgets& w, eng::SceneObject& root, eng::ui::Button& openButton);
};

}  // namespace content
