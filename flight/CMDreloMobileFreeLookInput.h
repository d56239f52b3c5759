#pragma once
// Feeds finger drags from TouchDragInput into a free-look orbit camera so the
// player looks around by dragging: a drag of 200 pixels moves the vertical
// axis by 1 (dragging up lowers it), every 10 pixels of horizontal drag turn
// the camera by 1 degree. Drags do nothing while this object is switched off,
// and the binding to the static drag event ends when this component goes.
//
// While the pilot walks and the player has not dragged for `recenterDelay`
// seconds, the camera eases round behind him (toward his walking direction,
// `recenterRate` of the way per second at full walking speed), so walking
// away from the camera never leaves the player looking at the pilot's face.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"
#include "engine/math/Types.h"

namespace eng {
class FreeLookCamera;
}

namespace flight {

class CMDreloMobileFreeLookInput : public eng::Component {
public:
    eng::Handle<eng::FreeLookCamera> C_Camera;
    float recenterDelay = 1.0f;   // seconds after the last drag
    float recenterRate = 1.6f;    // share of the remaining turn per second
    float walkingSpeed = 1.0f;    // units per second below which the pilot stands
    float fullWalkSpeed = 4.0f;   // the rate applies in full from this speed

    // The shortest turn from `from` to `to`, degrees in [-180, 180).
    static float turnBetween(float from, float to);

    void onFirstFrame() override;
    void onLateTick() override;

private:
    void UpdateAxis(float yAxis, float xAxis);

    // Its place in TouchDragInput's static event, given up with this component.
    eng::Subscription dragListener_;
    double sinceDrag_ = 1e9;
    bool havePosition_ = false;
    eng::Vec3 lastPosition_{0.0f};
};

}  // namespace flight
