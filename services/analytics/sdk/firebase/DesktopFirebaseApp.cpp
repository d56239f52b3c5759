/*
 * Probes the sink on a worker thread and posts the result to the dispatch queue, where the
 * continuation runs when the queue is drained.
 */
#include "services/analytics/sdk/firebase/DesktopFirebaseApp.h"

#include "engine/core/Log.h"

namespace firebase {

DesktopFirebaseApp::DesktopFirebaseApp(eng::DispatchQueue& queue, const analytics::AnalyticsSink& sink)
    : queue_(queue), sink_(sink) {}

DesktopFirebaseApp::~DesktopFirebaseApp() {
    std::lock_guard lock(mutex_);
    // Workers use sink_ and queue_ through this, so they must finish before the members are
    // destroyed.
    for (auto& worker : workers_) worker.join();
    // alive_ goes after this body: continuations still queued then see it gone.
}

void DesktopFirebaseApp::CheckAndFixDependenciesAsync(DependencyCallback continuation) {
    eng::Log::debug("FIREBASE: checking dependencies");
    // A weak pointer lets the queued task detect destruction without prolonging the flag's life.
    std::weak_ptr<const bool> alive = alive_;
    std::lock_guard lock(mutex_);
    workers_.emplace_back([this, alive, continuation = std::move(continuation)] {
        std::string why;
        const bool usable = sink_.probe(why);
        const DependencyStatus status = usable ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
        // Captures copies and not this, since the task may run after the object has gone; it then
        // skips the continuation.
        queue_.post([alive, continuation, status, why] {
            if (!alive.lock()) return;
            if (status == DependencyStatus::Available)
                eng::Log::debug("FIREBASE: dependencies available");
            else
                eng::Log::error("FIREBASE: dependencies unavailable: {}", why);
            if (continuation) continuation(status);
        });
    });
}

}  // namespace firebase
