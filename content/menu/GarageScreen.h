#pragma once
// The garage panel: the PlayerSelection component with one Car per plane of
// planes/garage.json (name, price, ads to unlock, the three bars and the
// plane's display), the browse arrows, the bars, the price with buy and the
// ad counter for a locked plane, select for an owned one, the paint offer,
// the way back, the coin counter and the not-enough-coins pop-up.
#include "engine/core/SceneObject.h"

namespace meta {
class MainMenu;
}

namespace content {

class MenuWidgets;

class GarageScreen {
public:
    static void build(MenuWidgets& w, meta::MainMenu& menu, eng::SceneObject& panel);
};

}  // namespace content
