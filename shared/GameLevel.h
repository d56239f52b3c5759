#pragma once
// The course of a level: its check points in flying order, the dolly track and
// cart of its camera run, and the optional landing sequence. On its first
// frame the cart starts slowly and returns to its set speed 2.2 s later.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class SceneObject;
class LineRenderer;
class DollyCart;
}  // namespace eng

namespace play {

class GameLevel : public eng::Component {
public:
    static constexpr float kSlowStartSpeed = 0.025f;
    static constexpr float kSlowStartSeconds = 2.2f;

    int TotalCheckPoints = 0;
    bool HaveLandingTimeline = false;
    std::vector<eng::Handle<eng::SceneObject>> CheckPoints;
    eng::Handle<eng::SceneObject> DollyTrack;
    eng::Handle<eng::SceneObject> StartPoint;
    eng::Handle<eng::SceneObject> FinishPoint;
    eng::Handle<eng::LineRenderer> pathLine;
    eng::Handle<eng::SceneObject> LandingTimelineObject;
    eng::Handle<eng::SceneObject> CartTransform;
    eng::Handle<eng::DollyCart> CineDolly;
    float Number = 0.0f;

    void onFirstFrame() override;

private:
    eng::Routine restoreCartSpeed();
};

}  // namespace play
