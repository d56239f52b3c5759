/*
 * Collects tasks under a mutex and runs them in batches on the draining thread.
 */
#include "engine/core/DispatchQueue.h"

namespace eng {

void DispatchQueue::post(Task task) {
    std::lock_guard lock(mutex_);
    pending_.push_back(std::move(task));
}

int DispatchQueue::drain() {
    std::vector<Task> batch;
    {
        std::lock_guard lock(mutex_);
        // Taking the whole batch lets tasks run without the lock, so a task may call post()
        // without deadlock.
        batch.swap(pending_);
    }
    for (auto& task : batch) task();
    return static_cast<int>(batch.size());
}

bool DispatchQueue::empty() const {
    std::lock_guard lock(mutex_);
    return pending_.empty();
}

std::size_t DispatchQueue::pendingCount() const {
    std::lock_guard lock(mutex_);
    return pending_.size();
}

}  // namespace eng
