#pragma once
// The saved state a run starts from, copied value by value (kind and storage
// class kept), so a replay can start from it in a store of its own and never
// touch the player's saved data.
#include <vector>

#include "app/ReplayFile.h"

namespace eng {
class SettingsStore;
}

namespace app {

class SettingsSnapshot {
public:
    // Every key of the store's file; empty (with an error line) for an
    // in-memory store or a file that cannot be read.
    static std::vector<ReplaySetting> take(const eng::SettingsStore& store);
    static void restore(eng::SettingsStore& store, const std::vector<ReplaySetting>& settings);
};

}  // namespace app
