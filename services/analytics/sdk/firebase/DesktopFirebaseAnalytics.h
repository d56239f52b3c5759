#pragma once
// Firebase Analytics on the desktop: each event becomes one record in the
// analytics sink (service "firebase", the event name, its parameter as a
// field) carrying a session number that starts a new session after the
// inactivity timeout (30 minutes unless set). With collection switched off
// events are dropped. Main thread only.
#include "services/analytics/sdk/AnalyticsSink.h"
#include "services/analytics/sdk/firebase/FirebaseAnalytics.h"

#include <chrono>

namespace firebase {

class DesktopFirebaseAnalytics final : public FirebaseAnalytics {
public:
    // The sink must outlive this object.
    explicit DesktopFirebaseAnalytics(analytics::AnalyticsSink& sink,
                                      analytics::WallClock clock = analytics::systemWallClock());

    void SetAnalyticsCollectionEnabled(bool enabled) override;
    void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) override;
    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameterName,
                  const std::string& parameterValue) override;

private:
    void log(const std::string& name, nlohmann::json fields);

    analytics::AnalyticsSink& sink_;
    analytics::WallClock clock_;
    bool collecting_ = true;
    std::chrono::milliseconds sessionTimeout_ = std::chrono::minutes(30);
    int session_ = 0;
    double lastEventAt_ = 0;
};

}  // namespace firebase
