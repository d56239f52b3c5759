#pragma once
// Estimates the player's race position from the straight-line distances of the
// player's and the AI planes to the course's last check point, one step per
// measurement (every 2 s, starting 21 s into the run). Nothing reads the
// estimate; it goes to the debug log.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SceneObject;
}

namespace play {

class PlanePositionCheacker : public eng::Component {
public:
    eng::Handle<eng::SceneObject> Player;
    std::vector<eng::Handle<eng::SceneObject>> AIs;
    std::vector<eng::Handle<eng::SceneObject>> WayPoints;
    int currentpoint = 0;
    bool GetAllObjs = false;
    std::vector<float> PlayersDistance;
    int PlayerPosition = 0;

    void onFirstFrame() override;
    void CheckDis();
    void Calculateposition();

private:
    eng::Routine collect();
};

}  // namespace play
