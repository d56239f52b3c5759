/*
 * Stores the unlocked level, the selected level and the best stars for each mode. SetSelectedLevel
 * and SetTotalLevel are linked by the CanUnlockLevel flag: the first sets it, and the second
 * raises the unlocked level only while it is true.
 */
#include "meta/LevelPrefs.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "meta/LevelSelection.h"
#include "meta/Prefs.h"
#include "meta/SavedKeys.h"

namespace meta {

int LevelPrefs::GetTotalLevel(int ModeNo) { return readInt(UnlckedLevel + dec(ModeNo)); }

void LevelPrefs::SetTotalLevel(int LevelNo, int ModeNo) {
    LevelNo = std::min(LevelNo, SavedKeys::kMaxLevels);
    // Progress only rises: with 5 stored, a 4 or a 5 changes nothing.
    if (GetTotalLevel(ModeNo) < LevelNo && CanUnlockLevel) prefs().setInt(UnlckedLevel + dec(ModeNo), LevelNo);
}

int LevelPrefs::GetSelectedLevel(int ModeNo) { return readInt(SelectedLevel + dec(ModeNo)); }

int LevelPrefs::SelectedLevelWithin(int ModeNo, int levelCount) {
    return readInt(SelectedLevel + dec(ModeNo), 0, std::max(levelCount, 1) - 1);
}

// With 7 as the unlocked level, choosing 7 sets the flag and choosing 3 clears it, so replaying an
// old level unlocks nothing.
void LevelPrefs::SetSelectedLevel(int LevelNo, int ModeNo) {
    // The frontier is judged in the level selection's current mode.
    CanUnlockLevel = LevelNo == GetTotalLevel(LevelSelection::Mode);
    prefs().setInt(SelectedLevel + dec(ModeNo), LevelNo);
}

std::string LevelPrefs::starsKey(int ModeNo, int LevelNo) { return Stars + " " + dec(ModeNo) + " " + dec(LevelNo); }

int LevelPrefs::GetStars(int ModeNo, int LevelNo) { return readInt(starsKey(ModeNo, LevelNo)); }

void LevelPrefs::SetStars(int stars, int ModeNo, int LevelNo) {
    if (LevelNo < 0 || LevelNo >= SavedKeys::kMaxLevels || ModeNo < 0 || ModeNo >= SavedKeys::kMaxModes) {
        eng::Log::error("PREFS: no stars kept for level {} of mode {}: there is no such level", LevelNo, ModeNo);
        return;
    }
    stars = std::clamp(stars, 0, 3);
    // Keeps the best result: a 1-star replay does not replace 3 stars.
    if (GetStars(ModeNo, LevelNo) >= stars) return;
    prefs().setInt(starsKey(ModeNo, LevelNo), stars);
}

}  // namespace meta
