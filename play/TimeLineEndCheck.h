#pragma once
// On a camera sequence with a dolly cart: hides the HUD's canvas while the
// sequence runs and brings it back half a second (scaled) after the cart
// reaches the end of its path, switching the sequence off.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace eng {
class DollyCart;
}

namespace play {

class TimeLineEndCheck : public eng::Component {
public:
    float timeElapsed = 0.0f;
    eng::Handle<eng::DollyCart> cart;

    void onFirstFrame() override;
    void onFrameTick() override;
};

}  // namespace play
