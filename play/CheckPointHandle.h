#pragma once
// On the player's plane: counts each check point once (the check point is
// switched off as it is passed) and ends the run as a win at the finish, where
// a victory plane takes the player's plane's place (on the landing cart when
// the course has a landing sequence).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/ObjectTemplate.h"

namespace flight {
class AeroplaneUserControl4Axis;
}

namespace play {

class CheckPointHandle : public eng::Component {
public:
    eng::Handle<flight::AeroplaneUserControl4Axis> plane;
    eng::TemplateRef VictoryPlanePrefab;

    void onFirstFrame() override;
    void onTriggerEnter(eng::Collider& other) override;

private:
    void reachFinish();
};

}  // namespace play
