#include "play/LandingRollout.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/DollyCart.h"
#include "engine/core/SceneObject.h"

namespace play {

void LandingRollout::onFrameTick() {
    eng::DollyCart* cart = getComponent<eng::DollyCart>();
    if (!cart) return;
    const float left = std::clamp((1.0f - cart->position) / rolloutShare, 0.0f, 1.0f);
    // Constant deceleration over the roll-out: speed grows with the square root of the distance left.
    cart->speed = taxiSpeed + (approachSpeed - taxiSpeed) * std::sqrt(left);
}

}  // namespace play
