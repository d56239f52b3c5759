#pragma once
// GameAnalytics on the desktop: each event becomes one record in the
// analytics sink (service "gameanalytics", name "design", "progression" or
// "resource", the event's values as fields). As the SDK does, it drops events
// sent before Initialize and events with an undefined or unknown status or
// flow type, each with a log line. Main thread only.
#include "services/analytics/sdk/AnalyticsSink.h"
#include "services/analytics/sdk/gameanalytics/GameAnalytics.h"

namespace gameanalytics {

class DesktopGameAnalytics final : public GameAnalytics {
public:
    // The sink must outlive this object.
    explicit DesktopGameAnalytics(analytics::AnalyticsSink& sink,
                                  analytics::WallClock clock = analytics::systemWallClock());

    void Initialize() override;
    void NewDesignEvent(const std::string& eventName) override;
    void NewProgressionEvent(GAProgressionStatus progressionStatus, const std::string& progression01) override;
    void NewResourceEvent(GAResourceFlowType flowType, const std::string& currency, float amount,
                          const std::string& itemType, const std::string& itemId) override;

    bool initialized() const { return initialized_; }

private:
    bool accepting(const char* kind) const;
    void log(const char* kind, nlohmann::json fields);

    analytics::AnalyticsSink& sink_;
    analytics::WallClock clock_;
    bool initialized_ = false;
};

}  // namespace gameanalytics
