#pragma once
// Access to the settings store for the game's static saved-state classes,
// which have no scene object to ask: the store of the running engine.
#include <string>

#include "engine/store/SettingsStore.h"

namespace meta {

eng::SettingsStore& prefs();

// Decimal without padding or grouping, as every composite key and label wants.
inline std::string dec(int value) { return std::to_string(value); }

}  // namespace meta
