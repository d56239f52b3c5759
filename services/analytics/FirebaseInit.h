#pragma once
// Starts Firebase: asks for its dependency check when created and, once the
// check reports Available on the main thread, switches collection on, sets
// the 30-minute session timeout, opens the logger (FBAnalytics::fbStatus)
// and logs "first_open" through the live logger. Any other status leaves
// every Firebase event of the run dropped. The answer is applied even if
// this component has gone by then (its scene may already be unloaded).
#include "engine/core/Component.h"
#include "services/analytics/sdk/firebase/FirebaseApp.h"

namespace services {

class FirebaseInit : public eng::Component {
public:
    firebase::DependencyStatus dependencyStatus = firebase::DependencyStatus::UnavailableOther;

    void onCreate() override;

private:
    static void apply(eng::Engine& engine, firebase::DependencyStatus status);
};

}  // namespace services
