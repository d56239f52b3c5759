#pragma once
// On the level controller's object: holds the AI planes on the ground (engine
// power 0, half a second into the run) and gives each a random engine power
// once the player has boarded, which starts the race.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"

namespace play {
class GameManagerState;
}

namespace flight {

class AeroplaneController;

class PlaneAiManager : public eng::Component {
public:
    static inline eng::SceneStatic<eng::Handle<PlaneAiManager>> instance;

    eng::Handle<play::GameManagerState> GameMan;  // the level controller (GameManager) on this object
    std::vector<eng::Handle<AeroplaneController>> AIPlanes;

    void onCreate() override;
    void onFirstFrame() override;
    void GiveBackSpeed();

private:
    eng::Routine holdPlanes();
    void OnStartFun();
};

}  // namespace flight
