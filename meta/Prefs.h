#pragma once
// Access to the settings store for the game's static saved-state classes,
// which have no scene object to ask: the store of the running engine, and
// the checked reads they go through.
//
// Every checked read passes the stored value through the key table
// (SavedKeys). A value that is not valid gives one error line naming the key
// and the value; the original is copied beside it under "<key>.corrupt"
// (".corrupt2" ... when that is taken) and the key is rewritten with the
// value read, so the player's data is never overwritten unseen and the error
// is not repeated on every read.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/store/SettingsStore.h"

namespace meta {

eng::SettingsStore& prefs();

// Decimal without padding or grouping, as every composite key and label wants.
inline std::string dec(int value) { return std::to_string(value); }

// a + b, held within the 32-bit range instead of overflowing.
inline int addSaturated(int a, int b) {
    const std::int64_t sum = std::int64_t(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return int(sum);
}

int readInt(std::string_view key);
// As readInt, the range narrowed to intMin..intMax by a caller that knows it.
int readInt(std::string_view key, int intMin, int intMax);
float readFloat(std::string_view key);
std::string readString(std::string_view key);

}  // namespace meta
