#pragma once
// An SDK event: a list of handlers the game subscribes to and the SDK invokes.
// SDKs invoke their events only on the main thread, from tasks drained off the
// dispatch queue, so no locking is needed here.
#include <functional>
#include <utility>
#include <vector>

namespace adsdk {

template <class... Args>
class SdkEvent {
public:
    using Handler = std::function<void(Args...)>;

    // Returns an id that unsubscribe() takes back. An empty handler is ignored (id 0).
    int subscribe(Handler handler) {
        if (!handler) return 0;
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }

    void unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }

    // Runs the handlers subscribed when the call begins, in subscription order.
    // The list is copied first, so a handler may subscribe or unsubscribe safely.
    void invoke(Args... args) const {
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot) entry.second(args...);
    }

    int subscriberCount() const { return static_cast<int>(handlers_.size()); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

}  // namespace adsdk
