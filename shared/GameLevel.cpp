/*
 * Slows the level's dolly cart on the first frame, keeps its set speed in Number, and restores it
 * from a timed routine.
 */
#include "shared/GameLevel.h"

#include "engine/camera/DollyCart.h"

namespace play {

void GameLevel::onFirstFrame() {
    if (eng::DollyCart* cart = CineDolly.get()) {
        Number = cart->speed;
        cart->speed = kSlowStartSpeed;
    }
    startRoutine(restoreCartSpeed());
}

eng::Routine GameLevel::restoreCartSpeed() {
    co_await eng::WaitSeconds{kSlowStartSeconds};
    // Looked up again, as the cart may have gone during the wait.
    if (eng::DollyCart* cart = CineDolly.get()) cart->speed = Number;
}

}  // namespace play
