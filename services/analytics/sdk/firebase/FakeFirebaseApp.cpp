/*
 * Holds each continuation until completeChecks posts them all to the dispatch queue, where a weak
 * reference to alive_ turns those still queued after this object is destroyed into no-ops.
 */
#include "services/analytics/sdk/firebase/FakeFirebaseApp.h"

namespace firebase {

void FakeFirebaseApp::CheckAndFixDependenciesAsync(DependencyCallback continuation) {
    ++checks_;
    pending_.push_back(std::move(continuation));
}

bool FakeFirebaseApp::completeChecks(DependencyStatus status) {
    if (pending_.empty()) return false;
    for (auto& continuation : pending_)
        queue_.post([alive = std::weak_ptr<const bool>(alive_), continuation, status] {
            if (alive.lock() && continuation) continuation(status);
        });
    pending_.clear();
    return true;
}

}  // namespace firebase
