#include "meta/LevelPrefs.h"

#include "meta/LevelSelection.h"
#include "meta/Prefs.h"

namespace meta {

int LevelPrefs::GetTotalLevel(int ModeNo) { return prefs().getInt(UnlckedLevel + dec(ModeNo), 0); }

void LevelPrefs::SetTotalLevel(int LevelNo, int ModeNo) {
    if (GetTotalLevel(ModeNo) < LevelNo && CanUnlockLevel) prefs().setInt(UnlckedLevel + dec(ModeNo), LevelNo);
}

int LevelPrefs::GetSelectedLevel(int ModeNo) { return prefs().getInt(SelectedLevel + dec(ModeNo), 0); }

void LevelPrefs::SetSelectedLevel(int LevelNo, int ModeNo) {
    // The frontier is judged in the level selection's current mode.
    CanUnlockLevel = LevelNo == GetTotalLevel(LevelSelection::Mode);
    prefs().setInt(SelectedLevel + dec(ModeNo), LevelNo);
}

std::string LevelPrefs::starsKey(int ModeNo, int LevelNo) { return Stars + " " + dec(ModeNo) + " " + dec(LevelNo); }

int LevelPrefs::GetStars(int ModeNo, int LevelNo) { return prefs().getInt(starsKey(ModeNo, LevelNo), 0); }

void LevelPrefs::SetStars(int stars, int ModeNo, int LevelNo) {
    if (GetStars(ModeNo, LevelNo) >= stars) return;
    prefs().setInt(starsKey(ModeNo, LevelNo), stars);
}

}  // namespace meta
