#pragma once
// The shape of the GameAnalytics SDK as the game calls it: initialisation and
// design, progression and resource events, fire-and-forget. Main thread only.
#include <string>

namespace gameanalytics {

enum class GAProgressionStatus { Undefined = 0, Start = 1, Complete = 2, Fail = 3 };
enum class GAResourceFlowType { Undefined = 0, Source = 1, Sink = 2 };

class GameAnalytics {
public:
    virtual ~GameAnalytics() = default;

    virtual void Initialize() = 0;
    virtual void NewDesignEvent(const std::string& eventName) = 0;
    virtual void NewProgressionEvent(GAProgressionStatus progressionStatus, const std::string& progression01) = 0;
    virtual void NewResourceEvent(GAResourceFlowType flowType, const std::string& currency, float amount,
                                  const std::string& itemType, const std::string& itemId) = 0;
};

}  // namespace gameanalytics
