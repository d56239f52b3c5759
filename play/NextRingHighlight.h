#pragma once
// Marks the check point to fly through next: of the course's rings (in
// flying order; a passed ring's check point object is switched off), the
// first one still active shows `nextColor` at `nextScale` times its size and
// gently pulses, the others show `restColor`. With `glow` the next ring is
// drawn unlit and unfogged, as bright far away and in shade as near by, so
// it stands out against any landscape.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/DrawList2D.h"

namespace eng {
class SceneObject;
class MeshRenderer;
}  // namespace eng

namespace play {

class NextRingHighlight : public eng::Component {
public:
    struct Ring {
        eng::Handle<eng::SceneObject> checkPoint;
        eng::Handle<eng::MeshRenderer> ring;
    };
    std::vector<Ring> rings;
    eng::Color nextColor{0.35f, 1.0f, 0.35f, 1.0f};
    eng::Color restColor{1.0f, 0.58f, 0.10f, 1.0f};
    float pulse = 0.06f;  // share of scale the next ring breathes by
    float pulseSpeed = 4.0f;  // radians per second
    float nextScale = 1.0f;
    bool glow = false;

    // Index of the ring marked as next, -1 when all are passed.
    int nextIndex() const { return next_; }

    void onLateTick() override;

private:
    int next_ = -1;
    float phase_ = 0.0f;
};

}  // namespace play
