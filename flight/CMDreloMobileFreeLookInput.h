#pragma once
// Feeds finger drags from TouchDragInput into a free-look orbit camera so the
// player looks around by dragging: a drag of 200 pixels moves the vertical
// axis by 1 (dragging up lowers it), every 10 pixels of horizontal drag turn
// the camera by 1 degree. Drags do nothing while this object is switched off,
// and the binding to the static drag event ends when this component goes.
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Handle.h"

namespace eng {
class FreeLookCamera;
}

namespace flight {

class CMDreloMobileFreeLookInput : public eng::Component {
public:
    eng::Handle<eng::FreeLookCamera> C_Camera;

    void onFirstFrame() override;

private:
    void UpdateAxis(float yAxis, float xAxis);

    // Its place in TouchDragInput's static event, given up with this component.
    eng::Subscription dragListener_;
};

}  // namespace flight
