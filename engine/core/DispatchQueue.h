#pragma once
// Hands work from any thread to the main thread. Outside SDK callbacks are
// posted here and run when the engine drains the queue once per frame, so
// game state is only ever touched on the main thread.
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace eng {

class DispatchQueue {
public:
    using Task = std::function<void()>;

    // Thread-safe: may be called from any thread.
    void post(Task task);

    // Main thread only: runs every task posted before the call, in post order.
    // Tasks posted while draining run at the next drain.
    int drain();

    bool empty() const;
    std::size_t pendingCount() const;  // tasks waiting for the next drain

private:
    mutable std::mutex mutex_;
    std::vector<Task> pending_;
};

}  // namespace eng
