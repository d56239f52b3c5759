#pragma once
// Scrolls the texture of the line renderer on its own object: every frame the
// main texture offset of the line's own material grows by `speed` along
// `offsetWay`. The step is per frame, not per second, so the scroll follows
// the frame rate.
#include <memory>

#include "engine/core/Component.h"

namespace eng {
class Material;
}

namespace flight {

enum class OffsetWay { x = 0, y = 1, both = 2 };

class ArrowAnimator : public eng::Component {
public:
    OffsetWay offsetWay = OffsetWay::x;
    float speed = 1.0f;
    std::shared_ptr<eng::Material> mat;  // captured on the first frame

    void onFirstFrame() override;
    void onFrameTick() override;
};

}  // namespace flight
