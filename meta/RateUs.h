#pragma once
// The rating panel: the star buttons light the stars up to the one pressed;
// four stars or more send the player to this app's store page, and any
// rating closes the panel.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SceneObject;
namespace ui {
class Button;
}
}  // namespace eng

namespace meta {

class RateUs : public eng::Component {
public:
    // Fields in declared order (set by scene content).
    eng::Handle<eng::ui::Button> RateUsButton;
    eng::Handle<eng::SceneObject> RateUsPanel;
    std::vector<eng::Handle<eng::SceneObject>> Stars;
    std::vector<eng::Handle<eng::ui::Button>> StarActiveButton;

    void onFirstFrame() override;

    void OpenRateUsPanel();
    void EnableStars(int amount);
    void Rate();
};

}  // namespace meta
