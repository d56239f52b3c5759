/*
 * Turns a propeller about its z axis each frame at a rate set by the throttle of the plane above
 * it, or at a fixed rate without one, and fades the blur disc with that rate.
 */
#include "content/game/PropellerSpin.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/MeshRenderer.h"
#include "flight/AeroplaneController.h"

namespace content::game {

void PropellerSpin::onFirstFrame() {
    plane_ = object().getComponentInParent<flight::AeroplaneController>();
    // Remembered apart from the reference, so a propeller whose plane is gone stops instead of
    // taking the free rate.
    hasPlane_ = static_cast<bool>(plane_);
}

void PropellerSpin::onFrameTick() {
    if (hasPlane_) {
        const flight::AeroplaneController* plane = plane_.get();
        rate_ = plane ? plane->Throttle() * maxDegreesPerSecond : 0.0f;
    } else {
        rate_ = freeDegreesPerSecond;
    }
    placement().rotate({0.0f, 0.0f, rate_ * time().deltaTime()});
    if (eng::MeshRenderer* disc = blurDisc.get()) {
        eng::Material& m = disc->ownMaterial();
        eng::Color c = m.color();
        c.a = blurMaxAlpha * std::clamp(rate_ / maxDegreesPerSecond, 0.0f, 1.0f);
        m.setColor(c);
    }
}

}  // namespace content::game
