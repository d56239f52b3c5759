#include "engine/store/StoreFile.h"

#include <sqlite3.h>

#include <cstdint>
#include <system_error>

namespace eng {

namespace {

// "SkyS": marks a database file as this store's.
constexpr std::int64_t kApplicationId = 0x536B7953;
constexpr std::int64_t kFormatVersion = 1;

constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value NOT NULL) WITHOUT ROWID;"
    "PRAGMA application_id = 1399552339;"  // kApplicationId
    "PRAGMA user_version = 1;"             // kFormatVersion
    "COMMIT;";

bool saysNotAStore(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

StoreOpenResult failure(sqlite3* db, int rc, const std::string& doing) {
    StoreOpenResult r;
    r.status = saysNotAStore(rc) ? StoreOpenStatus::NotAStore : StoreOpenStatus::Failed;
    r.reason = doing + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return r;
}

StoreOpenResult notAStore(std::string reason) {
    StoreOpenResult r;
    r.status = StoreOpenStatus::NotAStore;
    r.reason = std::move(reason);
    return r;
}

// Runs a statement that yields one row and hands back its first column as
// text (empty when there is no row).
int queryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    out.clear();
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (text) out = reinterpret_cast<const char*>(text);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

int queryInt(sqlite3* db, const char* sql, std::int64_t& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    out = rc == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) rc = SQLITE_OK;
    sqlite3_finalize(stmt);
    return rc;
}

// Checks that a non-empty database is ours; an empty one passes, and gets
// the schema when createIfEmpty is set.
StoreOpenResult checkSchema(StoreOpenResult ready, bool createIfEmpty) {
    sqlite3* db = ready.db.get();
    std::int64_t objects = 0, appId = 0, version = 0;
    int rc = queryInt(db, "SELECT count(*) FROM sqlite_master", objects);
    if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return failure(db, rc, "reading the schema");

    if (objects == 0 && appId == 0 && version == 0) {
        if (!createIfEmpty) return ready;
        rc = sqlite3_exec(db, kCreateSchema, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            StoreOpenResult r = failure(db, rc, "creating the schema");
            sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return r;
        }
        return ready;
    }
    if (appId != kApplicationId) return notAStore("it holds another program's database");
    if (version != kFormatVersion)
        return notAStore("its store format " + std::to_string(version) + " is not format " +
                         std::to_string(kFormatVersion));
    std::string probe;
    rc = queryText(db, "SELECT key, kind, value FROM settings LIMIT 0", probe);
    if (rc != SQLITE_OK) {
        StoreOpenResult r = failure(db, rc, "its settings table is unusable");
        r.status = StoreOpenStatus::NotAStore;
        return r;
    }
    return ready;
}

StoreOpenResult openDatabase(const std::string& name, int extraFlags) {
    sqlite3* raw = nullptr;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | extraFlags;
    int rc = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    StoreOpenResult r;
    r.db.reset(raw);  // a handle comes back even on failure and must be closed
    if (rc != SQLITE_OK) return failure(raw, rc, "opening");
    sqlite3_extended_result_codes(raw, 1);
    r.status = StoreOpenStatus::Ready;
    return r;
}

}  // namespace

StoreOpenResult openStoreFile(const std::filesystem::path& file) {
    StoreOpenResult r = openDatabase(file.string(), 0);
    if (r.status != StoreOpenStatus::Ready) return r;
    sqlite3* db = r.db.get();
    if (sqlite3_db_readonly(db, "main") == 1) {
        StoreOpenResult ro;
        ro.reason = "the file is read-only";
        return ro;
    }
    // Wait briefly for a lock held by another process instead of failing a write.
    sqlite3_busy_timeout(db, 2000);

    // Only reads until the file is known to be a store, so a file that gets
    // moved aside is kept exactly as it was found. The first read parses the
    // header: bytes that are not SQLite fail here.
    std::string check;
    int rc = queryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return failure(db, rc, "checking the file");
    if (check != "ok") {
        for (char& c : check)  // the report spans lines; the log line must not
            if (c == '\n') c = ' ';
        return notAStore("it is damaged: " + check);
    }
    r = checkSchema(std::move(r), /*createIfEmpty=*/false);
    if (r.status != StoreOpenStatus::Ready) return r;

    // WAL with synchronous=NORMAL: a commit appends its frames to the log with
    // write() before the statement returns, and the fsync waits for the next
    // checkpoint. What was written sits in the OS page cache, so a killed
    // process (even by SIGKILL) loses no committed write; only an OS crash or
    // power loss could drop the latest commits, and even then the file stays
    // consistent. FULL would add an fsync to every write for that case alone:
    // about 1 to 2 ms a save on this project's test machine (bench_store,
    // BM_SaveSynchronous), against some 25 us now.
    std::string mode;
    rc = queryText(db, "PRAGMA journal_mode=WAL", mode);
    if (rc != SQLITE_OK) return failure(db, rc, "switching to WAL");
    if (mode != "wal")  // some file systems refuse WAL; a rollback journal keeps the same guarantee
        r.warning = "the file system refused WAL, journal mode is " + mode;
    rc = sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failure(db, rc, "setting synchronous");
    return checkSchema(std::move(r), /*createIfEmpty=*/true);
}

StoreOpenResult openMemoryStore() {
    StoreOpenResult r = openDatabase(":memory:", SQLITE_OPEN_MEMORY);
    if (r.status != StoreOpenStatus::Ready) return r;
    return checkSchema(std::move(r), /*createIfEmpty=*/true);
}

std::filesystem::path corruptStorePath(const std::filesystem::path& file, std::time_t now) {
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::filesystem::path base = file;
    base += std::string(".corrupt-") + stamp;
    std::filesystem::path candidate = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(candidate, ec) || std::filesystem::is_symlink(candidate, ec); ++n) {
        candidate = base;
        candidate += "-";
        candidate += std::to_string(n);
    }
    return candidate;
}

StoreMoveResult moveStoreAside(const std::filesystem::path& file) {
    StoreMoveResult r;
    r.movedTo = corruptStorePath(file, std::time(nullptr));
    std::error_code ec;
    std::filesystem::rename(file, r.movedTo, ec);
    if (ec) {
        r.reason = ec.message();
        return r;
    }
    r.moved = true;
    return r;
}

}  // namespace eng
