#pragma once
// A scriptable Firebase dependency check for tests: checks wait until the
// test completes them with a status; the continuations then run at the next
// drain of the dispatch queue.
#include "engine/core/DispatchQueue.h"
#include "services/analytics/sdk/firebase/FirebaseApp.h"

#include <memory>
#include <vector>

namespace firebase {

class FakeFirebaseApp final : public FirebaseApp {
public:
    explicit FakeFirebaseApp(eng::DispatchQueue& queue) : queue_(queue) {}

    void CheckAndFixDependenciesAsync(DependencyCallback continuation) override;

    int checkCount() const { return checks_; }
    int pendingChecks() const { return static_cast<int>(pending_.size()); }
    // Completes every pending check with `status`; false when none was pending.
    bool completeChecks(DependencyStatus status);

private:
    eng::DispatchQueue& queue_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::vector<DependencyCallback> pending_;
    int checks_ = 0;
};

}  // namespace firebase
