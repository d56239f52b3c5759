#pragma once
// On the player's plane: cycles through its flight cameras. Each Change
// switches every camera of the list off, moves `index` on by one (back to 0
// after the last) and switches that camera on, so the first change shows the
// second camera of the list. An empty list does nothing.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SceneObject;
}

namespace flight {

class ChangeCamera : public eng::Component {
public:
    std::vector<eng::Handle<eng::SceneObject>> Cameras;
    int index = 0;

    void Change();
};

}  // namespace flight
