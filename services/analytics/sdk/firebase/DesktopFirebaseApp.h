#pragma once
// Firebase's dependency check on the desktop. What Firebase needs here is its
// event sink, so the check, run on a worker thread as the real one runs
// inside the SDK, probes that the sink can be written: Available if so,
// UnavailableOther (with an error line saying why) if not. The continuation
// reaches the game through the dispatch queue, on the main thread.
#include "engine/core/DispatchQueue.h"
#include "services/analytics/sdk/AnalyticsSink.h"
#include "services/analytics/sdk/firebase/FirebaseApp.h"

#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace firebase {

class DesktopFirebaseApp final : public FirebaseApp {
public:
    // The sink must outlive this object.
    DesktopFirebaseApp(eng::DispatchQueue& queue, const analytics::AnalyticsSink& sink);
    ~DesktopFirebaseApp() override;  // waits for running checks; their results are dropped
    DesktopFirebaseApp(const DesktopFirebaseApp&) = delete;
    DesktopFirebaseApp& operator=(const DesktopFirebaseApp&) = delete;

    void CheckAndFixDependenciesAsync(DependencyCallback continuation) override;

private:
    eng::DispatchQueue& queue_;
    const analytics::AnalyticsSink& sink_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::mutex mutex_;
    std::vector<std::thread> workers_;
};

}  // namespace firebase
