/*
 * Requests the dependency check and carries its answer into apply, which prepares the analytics
 * service before any event is let through.
 */
#include "services/analytics/FirebaseInit.h"

#include <chrono>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "services/analytics/FBAnalytics.h"
#include "services/analytics/sdk/firebase/FirebaseAnalytics.h"

namespace services {

void FirebaseInit::onCreate() {
    auto* app = engine().service<firebase::FirebaseApp>();
    if (!app) return;
    // The callback may outlive this component, so it holds a handle to test and the engine's
    // pointer, and apply is static.
    eng::Handle<FirebaseInit> self(this);
    eng::Engine* owner = &engine();
    app->CheckAndFixDependenciesAsync([self, owner](firebase::DependencyStatus status) {
        if (FirebaseInit* init = self.get()) init->dependencyStatus = status;
        apply(*owner, status);
    });
}

void FirebaseInit::apply(eng::Engine& engine, firebase::DependencyStatus status) {
    if (status != firebase::DependencyStatus::Available) return;
    if (auto* analytics = engine.service<firebase::FirebaseAnalytics>()) {
        analytics->SetAnalyticsCollectionEnabled(true);
        analytics->SetSessionTimeoutDuration(std::chrono::minutes(30));
    }
    // Must come before FirstOpen, because FBAnalytics drops events while this is false.
    FBAnalytics::fbStatus = true;
    if (FBAnalytics* logger = FBAnalytics::Instance.get()) logger->FirstOpen();
}

}  // namespace services
