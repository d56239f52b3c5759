#pragma once
// The remote configuration service's fetch-completed event: handlers the
// game subscribes, invoked on the main thread when a fetch has completed.
#include "services/remoteconfig/sdk/RemoteConfigTypes.h"

#include <functional>
#include <utility>
#include <vector>

namespace remoteconfig {

class FetchCompletedEvent {
public:
    using Handler = std::function<void(const ConfigResponse&)>;

    // Returns an id that unsubscribe() takes back; an empty handler is ignored (id 0).
    int subscribe(Handler handler) {
        if (!handler) return 0;
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }
    void unsubscribe(int id) {
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }
    // Runs the handlers subscribed when the call begins (the list is copied first).
    void invoke(const ConfigResponse& response) const {
        const auto snapshot = handlers_;
        for (const auto& entry : snapshot) entry.second(response);
    }
    int subscriberCount() const { return static_cast<int>(handlers_.size()); }

private:
    std::vector<std::pair<int, Handler>> handlers_;
    int lastId_ = 0;
};

}  // namespace remoteconfig
