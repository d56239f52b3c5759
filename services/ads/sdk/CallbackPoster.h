#pragma once
// Posts SDK callbacks to the main-thread dispatch queue on behalf of an SDK
// object. Work still queued when the owner is destroyed is dropped, so a late
// callback can never reach a destroyed SDK.
#include "engine/core/DispatchQueue.h"

#include <functional>
#include <memory>

namespace adsdk {

class CallbackPoster {
public:
    explicit CallbackPoster(eng::DispatchQueue& queue);
    CallbackPoster(const CallbackPoster&) = delete;
    CallbackPoster& operator=(const CallbackPoster&) = delete;

    // Any thread. The task runs at the queue's next drain, if this poster still exists.
    void post(std::function<void()> task);

private:
    eng::DispatchQueue& queue_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace adsdk
