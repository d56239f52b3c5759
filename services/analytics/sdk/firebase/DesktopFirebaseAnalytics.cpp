/*
 * Stamps each event with the clock's time and a session number, then hands it to the sink. Both
 * LogEvent overloads meet in log, which alone decides on dropping and on sessions.
 */
#include "services/analytics/sdk/firebase/DesktopFirebaseAnalytics.h"

#include "engine/core/Log.h"

namespace firebase {

// An empty clock falls back to the system one, so log can call it unchecked.
DesktopFirebaseAnalytics::DesktopFirebaseAnalytics(analytics::AnalyticsSink& sink, analytics::WallClock clock)
    : sink_(sink), clock_(clock ? std::move(clock) : analytics::systemWallClock()) {}

void DesktopFirebaseAnalytics::SetAnalyticsCollectionEnabled(bool enabled) {
    collecting_ = enabled;
    eng::Log::debug("FIREBASE: analytics collection {}", enabled ? "enabled" : "disabled");
}

void DesktopFirebaseAnalytics::SetSessionTimeoutDuration(std::chrono::milliseconds timeout) {
    // Zero is accepted: any later clock reading then starts a new session.
    if (timeout.count() < 0) {
        eng::Log::error("FIREBASE: negative session timeout {} ms ignored", timeout.count());
        return;
    }
    sessionTimeout_ = timeout;
    eng::Log::debug("FIREBASE: session timeout {} s", timeout.count() / 1000.0);
}

void DesktopFirebaseAnalytics::LogEvent(const std::string& name) { log(name, nlohmann::json::object()); }

void DesktopFirebaseAnalytics::LogEvent(const std::string& name, const std::string& parameterName,
                                        const std::string& parameterValue) {
    log(name, nlohmann::json{{parameterName, parameterValue}});
}

void DesktopFirebaseAnalytics::log(const std::string& name, nlohmann::json fields) {
    if (!collecting_) {
        eng::Log::debug("FIREBASE: collection disabled; event {} dropped", name);
        return;
    }
    const double now = clock_();
    const double timeout = std::chrono::duration<double>(sessionTimeout_).count();
    // With 1800 s, events at 1000, 2800 and 4601 get sessions 1, 1 and 2: a gap equal to the
    // timeout stays in the session. Dropped events return earlier and don't extend it.
    if (session_ == 0 || now - lastEventAt_ > timeout) ++session_;
    lastEventAt_ = now;
    eng::Log::debug("FIREBASE: event {}", name);
    sink_.record({now, "firebase", name, std::move(fields), session_});
}

}  // namespace firebase
