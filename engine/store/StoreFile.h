#pragma once
// Opening the settings store's SQLite database and judging whether a file
// can be used as a store, and moving an unusable file aside. SettingsStore
// builds on these; nothing here logs, the caller reports what happened.
// Main thread only, like the store.
//
// A file is a usable store when it is an intact SQLite database that is
// either empty (a new or zero-length file, which gets the schema) or carries
// this store's application id, format version and table. Anything else
// (bytes that are not SQLite, damaged pages, another program's database, a
// newer format) is "not a store". Failures that say nothing about the file's
// content (cannot create, read-only, I/O errors) are reported apart, so that
// a good file is never moved aside because of them.
#include "engine/store/SettingsStore.h"

#include <ctime>
#include <filesystem>
#include <string>

namespace eng {

enum class StoreOpenStatus { Ready, NotAStore, Failed };

struct StoreOpenResult {
    StoreOpenStatus status = StoreOpenStatus::Failed;
    SettingsStore::DbPtr db;  // set only when Ready
    std::string reason;       // why it is not Ready
    std::string warning;      // Ready, but worth an error line
};

StoreOpenResult openStoreFile(const std::filesystem::path& file);
StoreOpenResult openMemoryStore();

// "<file>.corrupt-<YYYYmmdd-HHMMSS>" in local time, with "-2", "-3", ...
// appended while that name is taken, so an earlier kept copy is never replaced.
std::filesystem::path corruptStorePath(const std::filesystem::path& file, std::time_t now);

struct StoreMoveResult {
    bool moved = false;
    std::filesystem::path movedTo;
    std::string reason;  // why it could not be moved
};

// Renames the file aside, leaving the name free for a fresh store. Call it
// with the file closed: closing the last connection folds a usable write-ahead
// log into the file, and SQLite deletes a log it cannot apply, so no stale
// log is left to be replayed into the fresh store.
StoreMoveResult moveStoreAside(const std::filesystem::path& file);

}  // namespace eng
