#include "services/analytics/ProgressionAnalytics.h"

#include "engine/core/Engine.h"
#include "services/analytics/sdk/gameanalytics/GameAnalytics.h"

namespace services {

void ProgressionAnalytics::onFirstFrame() {
    // The selected-level key of mode 0, as the saved game state writes it.
    const int level = engine().settings().getInt("SelectedLevel0", 0);
    Progression = std::to_string(level) + "1";
    const int progress = static_cast<int>(levelProgress);
    if (progress < 0 || progress > 2) return;
    if (auto* ga = engine().service<gameanalytics::GameAnalytics>())
        ga->NewProgressionEvent(static_cast<gameanalytics::GAProgressionStatus>(progress + 1), Progression);
}

}  // namespace services
