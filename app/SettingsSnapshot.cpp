/*
 * Copies a settings store's saved values into a list, and writes such a list into a store. The key
 * names come from a direct SQLite query on the store's file, while each value passes through the
 * store's own calls in both directions.
 */
#include "app/SettingsSnapshot.h"

#include <sqlite3.h>

#include <string>

#include "engine/core/Log.h"
#include "engine/store/SettingsStore.h"

namespace app {

std::vector<ReplaySetting> SettingsSnapshot::take(const eng::SettingsStore& store) {
    std::vector<ReplaySetting> out;
    const std::string file = store.path().string();
    if (file.empty()) return out;
    // The store has no listing of its own; a second, read-only connection
    // reads the keys (the values then come through the store itself).
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        eng::Log::error("REPLAY: cannot read the saved state in {}: {}", file, db ? sqlite3_errmsg(db) : "out of memory");
        // SQLite can hand back a handle even when opening fails, so it is closed here too; closing
        // null does nothing.
        sqlite3_close(db);
        return out;
    }
    sqlite3_stmt* keys = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key FROM settings ORDER BY key", -1, &keys, nullptr) == SQLITE_OK) {
        while (sqlite3_step(keys) == SQLITE_ROW) {
            const unsigned char* key = sqlite3_column_text(keys, 0);
            if (!key) continue;
            ReplaySetting s{reinterpret_cast<const char*>(key), {}};
            s.value = store.stored(s.key);
            // A key the store reports as Missing is left out, so the list holds only values that
            // were found.
            if (s.value.type != eng::StoredValue::Type::Missing) out.push_back(std::move(s));
        }
    } else {
        eng::Log::error("REPLAY: cannot list the saved state in {}: {}", file, sqlite3_errmsg(db));
    }
    // The statement goes first: sqlite3_close refuses a connection that still has one open.
    sqlite3_finalize(keys);
    sqlite3_close(db);
    return out;
}

void SettingsSnapshot::restore(eng::SettingsStore& store, const std::vector<ReplaySetting>& settings) {
    for (const ReplaySetting& s : settings) store.setStored(s.key, s.value);
}

}  // namespace app
