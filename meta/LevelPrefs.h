#pragma once
// Level progress per mode: the unlocked count ("UnlckedLevel" + mode), the
// last selected level ("SelectedLevel" + mode) and the best stars per level
// ("Stars " + mode + " " + level). Only a win of the mode's current level may
// raise the unlocked count; stars never go down.
#include <string>

#include "engine/core/Lifetime.h"

namespace meta {

class LevelPrefs {
public:
    static inline const std::string UnlckedLevel = "UnlckedLevel";
    static inline const std::string SelectedLevel = "SelectedLevel";
    static inline const std::string Stars = "Stars";
    // In memory only: the level chosen last is its mode's current level.
    static inline eng::AppStatic<bool> CanUnlockLevel{true};

    static int GetTotalLevel(int ModeNo);
    static void SetTotalLevel(int LevelNo, int ModeNo);
    static int GetSelectedLevel(int ModeNo);
    // The selected level among the `levelCount` levels of the mode that
    // exist, a stored index beyond them clamped to the nearest.
    static int SelectedLevelWithin(int ModeNo, int levelCount);
    static void SetSelectedLevel(int LevelNo, int ModeNo);
    static int GetStars(int ModeNo, int LevelNo);
    static void SetStars(int stars, int ModeNo, int LevelNo);

    static std::string starsKey(int ModeNo, int LevelNo);
};

}  // namespace meta
