/*
 * Wraps each task with a weak reference to the poster's alive_ token and checks it at drain time.
 */
#include "services/ads/sdk/CallbackPoster.h"

namespace adsdk {

CallbackPoster::CallbackPoster(eng::DispatchQueue& queue) : queue_(queue) {}

void CallbackPoster::post(std::function<void()> task) {
    queue_.post([alive = std::weak_ptr<const bool>(alive_), task = std::move(task)] {
        if (alive.lock()) task();
    });
}

}  // namespace adsdk
