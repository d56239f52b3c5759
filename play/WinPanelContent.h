#pragma once
// The win panels share one set of rewards (the star row, the coin label and
// the double-coin button): the HUD has one of each for both panels. This
// component, on an object that stays active, shows that shared group while
// any of the win panels is open and hides it otherwise (every late tick).
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SceneObject;
}

namespace play {

class WinPanelContent : public eng::Component {
public:
    std::vector<eng::Handle<eng::SceneObject>> panels;
    eng::Handle<eng::SceneObject> content;

    void onLateTick() override;
};

}  // namespace play
