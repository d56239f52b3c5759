#pragma once
// The shape of Firebase Analytics as the game calls it: the collection
// switch, the session inactivity timeout and named events, with or without
// one string parameter. Main thread only.
#include <chrono>
#include <string>

namespace firebase {

class FirebaseAnalytics {
public:
    virtual ~FirebaseAnalytics() = default;

    virtual void SetAnalyticsCollectionEnabled(bool enabled) = 0;
    virtual void SetSessionTimeoutDuration(std::chrono::milliseconds timeout) = 0;
    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameterName,
                          const std::string& parameterValue) = 0;
};

}  // namespace firebase
