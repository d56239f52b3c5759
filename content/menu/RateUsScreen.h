#pragma once
// The rate-us pop-up: RateUs on an always-live holder, five star buttons
// (four or five stars open the store page; any rating closes the panel)
// and a "later" button. The main panel's button opens it.
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace content {

class MenuWidgets;

class RateUsScreen {
public:
    static void build(MenuWidgets& w, eng::SceneObject& root, eng::ui::Button& openButton);
};

}  // namespace content
