#pragma once
// Sends one GameAnalytics progression event on its first frame: status
// start, complete or fail (levelProgress + 1), named after the selected
// level of mode 0 with "1" appended (level 12 gives "121"). A levelProgress
// outside the three values sends nothing.
#include <string>

#include "engine/core/Component.h"

namespace services {

enum class LevelProgress { LevelStart = 0, LevelWon = 1, LevelFailed = 2 };

class ProgressionAnalytics : public eng::Component {
public:
    LevelProgress levelProgress = LevelProgress::LevelStart;
    std::string Progression;

    void onFirstFrame() override;
};

}  // namespace services
