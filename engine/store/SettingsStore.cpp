/*
 * Keeps typed values in one SQLite table through five prepared statements that last as long as the
 * store and are shared by its methods. Opening leads from a checked database to prepared
 * statements; when that fails it falls back to a store in memory, and at worst to an object with
 * no database, so callers get an object in each case. A read binds the key, steps the shared
 * SELECT and takes the columns while the row is current. The setters meet in one upsert that
 * writes kind and value together. Each use must reset its statement before the next can bind to
 * it.
 */
#include "engine/store/SettingsStore.h"

#include "engine/core/Log.h"
#include "engine/store/StoreFile.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <limits>
#include <system_error>

namespace eng {

namespace {

// Keys are always bound as parameters. A float is kept as its 32-bit pattern
// in an integer column value, so every float (NaN payloads and −0 included)
// reads back bit for bit; as a REAL, SQLite would store NaN as NULL.
constexpr const char* kSelectSql = "SELECT kind, value FROM settings WHERE key = ?1";
// Kind and value change in the same statement, so a key that changes type never pairs an old kind
// with a new value: Int 5 and then String "a" takes the row from (0, 5) to (2, 'a').
constexpr const char* kUpsertSql =
    "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
// Looks at the key alone, so a row of any kind counts: hasKey() can be true while getInt() still
// gives its default.
constexpr const char* kExistsSql = "SELECT 1 FROM settings WHERE key = ?1";
constexpr const char* kDeleteSql = "DELETE FROM settings WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM settings";

// Leaves a shared statement ready for its next use however the caller exits.
class StatementReset {
public:
    explicit StatementReset(sqlite3_stmt* stmt) : stmt_(stmt) {}
    // Without the reset, the next bind would fail with SQLITE_MISUSE, and an unfinished SELECT
    // would hold its read transaction open. The result is ignored because it only repeats the
    // error of the last step. Null is allowed: the getters pass select_ before knowing whether a
    // database is open.
    ~StatementReset() {
        if (stmt_) sqlite3_reset(stmt_);
    }
    StatementReset(const StatementReset&) = delete;
    StatementReset& operator=(const StatementReset&) = delete;

private:
    sqlite3_stmt* stmt_;
};

// An empty view may carry a null pointer, which SQLite would bind as NULL
// rather than as an empty text.
int bindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // The limit lies below the largest int, so the size cast in the bind cannot overflow.
    if (text.size() > 0x3fffffff) return SQLITE_TOOBIG;
    // SQLITE_STATIC makes SQLite keep the pointer without a copy, so the text must stay alive
    // until the step is done. Callers bind and step within one call for that reason.
    return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", int(text.size()), SQLITE_STATIC);
}

}  // namespace

std::optional<std::int64_t> StoredValue::asInteger() const {
    // Kind and storage class must both agree. The full width is returned: 5000000000 comes back
    // here, while getInt() gives its default for it.
    if (kind != int(SettingsStore::Kind::Int) || type != Type::Integer) return std::nullopt;
    return integer;
}

std::optional<float> StoredValue::asFloat() const {
    if (kind != int(SettingsStore::Kind::Float) || type != Type::Integer) return std::nullopt;
    // A float's pattern is an unsigned 32-bit number: 1.0f is stored as 1065353216 and -0.0f as
    // 2147483648. Anything outside that range did not come from setFloat(), and the cast would cut
    // it into some other float.
    if (integer < 0 || integer > 0xffffffffLL) return std::nullopt;
    return std::bit_cast<float>(std::uint32_t(integer));
}

std::optional<std::string> StoredValue::asText() const {
    if (kind != int(SettingsStore::Kind::String) || type != Type::Text) return std::nullopt;
    return bytes;
}

std::string StoredValue::describe() const {
    auto printable = [](std::string_view raw, const char* quote) {
        // Counts raw bytes, not output characters: an escaped byte takes four characters, so a
        // newline prints as \x0a.
        constexpr std::size_t kShown = 60;
        std::string out = quote;
        for (std::size_t i = 0; i < raw.size() && i < kShown; ++i) {
            // Unsigned, because with a signed char the bytes of UTF-8 text would be negative and
            // be escaped as control bytes.
            const unsigned char c = static_cast<unsigned char>(raw[i]);
            if (c < 0x20 || c == 0x7f || c == '\\' || c == '"') out += fmt::format("\\x{:02x}", c);
            else out += char(c);
        }
        if (raw.size() > kShown) out += fmt::format("... ({} bytes)", raw.size());
        return out + quote;
    };
    std::string value;
    switch (type) {
    // Returns at once, so the default kind of -1 is not reported as an unknown kind.
    case Type::Missing: return "nothing";
    case Type::Integer:
        // asFloat() also checks the kind, so 1065353216 prints as "float 1" under kind 1 and as
        // "integer 1065353216" under kind 0. Kind 1 with -1 is no valid pattern and prints as
        // "integer -1".
        if (auto f = asFloat()) value = fmt::format("float {}", *f);
        else value = fmt::format("integer {}", integer);
        break;
    case Type::Real: value = fmt::format("real {}", real); break;
    case Type::Text: value = "text " + printable(bytes, "\""); break;
    case Type::Blob: value = fmt::format("{}-byte blob", bytes.size()); break;
    case Type::Null: value = "null"; break;
    }
    if (kind < 0 || kind > 2) value += fmt::format(" of unknown kind {}", kind);
    return value;
}

// The v2 call puts off the close while a statement is still open, where sqlite3_close would refuse
// and leave the connection open.
void SettingsStore::CloseDb::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void SettingsStore::FinalizeStmt::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

SettingsStore::SettingsStore(DbPtr db, std::filesystem::path path) : db_(std::move(db)), path_(std::move(path)) {}

SettingsStore::~SettingsStore() = default;

std::unique_ptr<SettingsStore> SettingsStore::fromDatabase(DbPtr db, std::filesystem::path path) {
    std::unique_ptr<SettingsStore> store(new SettingsStore(std::move(db), std::move(path)));
    // Dropping the store here also closes the database, which was moved in, so the caller has no
    // handle left to retry with.
    if (!store->prepareStatements()) return nullptr;
    return store;
}

std::unique_ptr<SettingsStore> SettingsStore::inMemory() {
    StoreOpenResult opened = openMemoryStore();
    if (opened.status == StoreOpenStatus::Ready) {
        // A failure in here has already been logged by prepareStatements(), so only the other
        // branch logs.
        if (auto store = fromDatabase(std::move(opened.db), {})) return store;
    } else {
        Log::error("STORE: could not create an in-memory store: {}", opened.reason);
    }
    // Still hand back an object: every read gives its default, every write is dropped.
    return std::unique_ptr<SettingsStore>(new SettingsStore(nullptr, {}));
}

std::unique_ptr<SettingsStore> SettingsStore::open(const std::filesystem::path& file) {
    const std::string name = file.string();
    std::error_code ec;
    if (file.empty()) {
        Log::error("STORE: no store file given; settings are kept in memory for this run");
        return inMemory();
    }
    // A bare file name has no parent path, and asking for an empty directory would be reported as
    // an error. Folders that already exist are not an error.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        Log::error("STORE: could not create the folder of {}: {}; settings are kept in memory for this run", name,
                   ec.message());
        return inMemory();
    }

    StoreOpenResult opened = openStoreFile(file);
    // Only a file judged not to be a store is moved. Other failures, such as a lock that is not
    // released in time, leave it in place and end in the memory store below.
    if (opened.status == StoreOpenStatus::NotAStore) {
        opened.db.reset();  // closed before the file is renamed
        StoreMoveResult move = moveStoreAside(file);
        if (!move.moved) {
            Log::error("STORE: {} is not a readable settings store ({}) and could not be moved aside: {}; "
                       "settings are kept in memory for this run",
                       name, opened.reason, move.reason);
            return inMemory();
        }
        Log::error("STORE: {} is not a readable settings store ({}); moved it to {} and started a fresh store", name,
                   opened.reason, move.movedTo.string());
        // The path is free now, so this creates a new file. It is tried once: a second failure of
        // any sort falls through to the last error line.
        opened = openStoreFile(file);
    }
    if (opened.status == StoreOpenStatus::Ready) {
        if (!opened.warning.empty()) Log::error("STORE: {}: {}", name, opened.warning);
        if (auto store = fromDatabase(std::move(opened.db), file)) return store;
        opened.reason = "its statements could not be prepared";
    }
    Log::error("STORE: could not open {}: {}; settings are kept in memory for this run", name, opened.reason);
    return inMemory();
}

bool SettingsStore::prepareStatements() {
    struct Entry {
        StmtPtr& stmt;
        const char* sql;
    };
    const Entry entries[] = {{select_, kSelectSql},
                             {upsert_, kUpsertSql},
                             {exists_, kExistsSql},
                             {delete_, kDeleteSql},
                             {deleteAll_, kDeleteAllSql}};
    for (const Entry& e : entries) {
        sqlite3_stmt* raw = nullptr;
        // Kept for the life of the store: reads and writes are the hot path.
        int rc = sqlite3_prepare_v3(db_.get(), e.sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
        // Stored before the check; after a failed prepare raw is null and the member stays empty.
        // As fromDatabase() discards a store on the first failure, a store that is handed out has
        // either all five statements or none.
        e.stmt.reset(raw);
        if (rc != SQLITE_OK) {
            Log::error("STORE: could not prepare \"{}\": {}", e.sql, sqlite3_errmsg(db_.get()));
            return false;
        }
    }
    return true;
}

bool SettingsStore::findValue(std::string_view key, Kind kind) const {
    sqlite3_stmt* stmt = select_.get();
    if (!stmt) return false;
    if (bindText(stmt, 1, key) != SQLITE_OK) return false;
    int rc = sqlite3_step(stmt);
    // No row simply means the key is absent, so nothing is logged.
    if (rc == SQLITE_DONE) return false;
    if (rc != SQLITE_ROW) {
        Log::error("STORE: could not read '{}': {}", key, sqlite3_errmsg(db_.get()));
        return false;
    }
    // Compared at 64 bits: a foreign kind of 4294967296 must not be cut to 0 and pass for Int.
    if (sqlite3_column_int64(stmt, 0) != int(kind)) return false;
    // A float is expected as an integer too, since setFloat() stores its bit pattern.
    int want = kind == Kind::String ? SQLITE_TEXT : SQLITE_INTEGER;
    return sqlite3_column_type(stmt, 1) == want;
}

int SettingsStore::getInt(std::string_view key, int def) const {
    // Created before the lookup so that the row stays current while the column is read and is
    // released on each return path.
    StatementReset reset(select_.get());
    if (!findValue(key, Kind::Int)) return def;
    // A wider value is not a 32-bit integer: cutting it would silently turn
    // it into another number, so it reads as the default like any other type.
    const std::int64_t value = sqlite3_column_int64(select_.get(), 1);
    // Both limits are accepted: 2147483647 is returned, 2147483648 gives the default.
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) return def;
    return int(value);
}

float SettingsStore::getFloat(std::string_view key, float def) const {
    StatementReset reset(select_.get());
    if (!findValue(key, Kind::Float)) return def;
    std::int64_t bits = sqlite3_column_int64(select_.get(), 1);
    if (bits < 0 || bits > 0xffffffffLL) return def;
    return std::bit_cast<float>(std::uint32_t(bits));
}

std::string SettingsStore::getString(std::string_view key, std::string_view def) const {
    StatementReset reset(select_.get());
    if (!findValue(key, Kind::String)) return std::string(def);
    // The text is fetched before its byte count, the order SQLite advises, since fetching may
    // convert the value. The count keeps embedded zero bytes, and the copy is needed because the
    // pointer dies with the reset.
    const unsigned char* text = sqlite3_column_text(select_.get(), 1);
    int bytes = sqlite3_column_bytes(select_.get(), 1);
    if (!text) return std::string();
    return std::string(reinterpret_cast<const char*>(text), std::size_t(bytes));
}

// The kind is a plain 64-bit number rather than a Kind, so setStored() can write back a foreign
// one unchanged.
void SettingsStore::writeValue(std::string_view key, std::int64_t kind, const StoredValue& value) {
    sqlite3_stmt* stmt = upsert_.get();
    if (!stmt) {
        Log::error("STORE: no store is open; '{}' was not kept", key);
        return;
    }
    StatementReset reset(stmt);
    int rc = bindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(stmt, 2, kind);
    if (rc == SQLITE_OK) {
        switch (value.type) {
        case StoredValue::Type::Integer: rc = sqlite3_bind_int64(stmt, 3, value.integer); break;
        case StoredValue::Type::Real: rc = sqlite3_bind_double(stmt, 3, value.real); break;
        case StoredValue::Type::Text: rc = bindText(stmt, 3, value.bytes); break;
        case StoredValue::Type::Blob:
            // data() of a std::string is never null, so an empty blob is bound as a zero-length
            // blob and not as NULL.
            rc = value.bytes.size() > 0x3fffffff
                     ? SQLITE_TOOBIG
                     : sqlite3_bind_blob(stmt, 3, value.bytes.data(), int(value.bytes.size()), SQLITE_STATIC);
            break;
        default: rc = SQLITE_MISMATCH; break;  // the column refuses NULL
        }
    }
    // One statement in auto-commit mode: committed when step returns.
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    // One check covers both stages: a failed bind skips the step and keeps its own code, and a
    // finished upsert gives SQLITE_DONE.
    if (rc != SQLITE_DONE) Log::error("STORE: could not write '{}': {}", key, sqlite3_errmsg(db_.get()));
}

StoredValue SettingsStore::stored(std::string_view key) const {
    StoredValue v;
    sqlite3_stmt* stmt = select_.get();
    if (!stmt) return v;
    StatementReset reset(stmt);
    if (bindText(stmt, 1, key) != SQLITE_OK) return v;
    const int rc = sqlite3_step(stmt);
    // An absent key and a failed read both return Missing; only the failure is logged.
    if (rc != SQLITE_ROW) {
        if (rc != SQLITE_DONE) Log::error("STORE: could not read '{}': {}", key, sqlite3_errmsg(db_.get()));
        return v;
    }
    v.kind = sqlite3_column_int64(stmt, 0);
    switch (sqlite3_column_type(stmt, 1)) {
    case SQLITE_INTEGER:
        v.type = StoredValue::Type::Integer;
        v.integer = sqlite3_column_int64(stmt, 1);
        break;
    case SQLITE_FLOAT:
        v.type = StoredValue::Type::Real;
        v.real = sqlite3_column_double(stmt, 1);
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB: {
        // The type is taken before the data, because SQLite leaves it undefined once a fetch has
        // converted the value.
        const bool text = sqlite3_column_type(stmt, 1) == SQLITE_TEXT;
        v.type = text ? StoredValue::Type::Text : StoredValue::Type::Blob;
        const void* data = text ? static_cast<const void*>(sqlite3_column_text(stmt, 1)) : sqlite3_column_blob(stmt, 1);
        const int bytes = sqlite3_column_bytes(stmt, 1);
        // SQLite returns a null pointer for a zero-length blob; bytes then stays empty while type
        // still says Blob.
        if (data && bytes > 0) v.bytes.assign(static_cast<const char*>(data), std::size_t(bytes));
        break;
    }
    default:
        v.type = StoredValue::Type::Null;
        break;
    }
    return v;
}

void SettingsStore::setStored(std::string_view key, const StoredValue& value) {
    // Copying from an absent key leaves the target's old value alone rather than deleting it.
    if (value.type == StoredValue::Type::Missing) return;
    writeValue(key, value.kind, value);
}

void SettingsStore::write(std::string_view key, Kind kind, std::int64_t number, std::string_view text) {
    StoredValue v;
    // A string ignores `number`, and the other kinds ignore `text`.
    if (kind == Kind::String) {
        v.type = StoredValue::Type::Text;
        v.bytes = text;
    } else {
        v.type = StoredValue::Type::Integer;
        v.integer = number;
    }
    writeValue(key, int(kind), v);
}

void SettingsStore::setInt(std::string_view key, std::int32_t value) { write(key, Kind::Int, value, {}); }

void SettingsStore::setFloat(std::string_view key, float value) {
    // Goes through the unsigned type so the sign bit stays positive: -1.0f becomes 3212836864. As
    // a signed number it would be -1082130432, which getFloat() rejects.
    write(key, Kind::Float, std::int64_t(std::bit_cast<std::uint32_t>(value)), {});
}

void SettingsStore::setString(std::string_view key, std::string_view value) { write(key, Kind::String, 0, value); }

bool SettingsStore::runKeyStatement(sqlite3_stmt* stmt, std::string_view key, const char* what) const {
    if (!stmt) return false;
    StatementReset reset(stmt);
    int rc = bindText(stmt, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    // Only the existence query yields a row. A DELETE ends in SQLITE_DONE and so returns false
    // even when it worked, which is why deleteKey() ignores the result.
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Log::error("STORE: could not {} '{}': {}", what, key, sqlite3_errmsg(db_.get()));
    return false;
}

bool SettingsStore::hasKey(std::string_view key) const { return runKeyStatement(exists_.get(), key, "look up"); }

void SettingsStore::deleteKey(std::string_view key) { runKeyStatement(delete_.get(), key, "delete"); }

// Only rows go; the table and the format marks in the file remain, so it still opens as a store.
void SettingsStore::deleteAll() {
    sqlite3_stmt* stmt = deleteAll_.get();
    if (!stmt) return;
    StatementReset reset(stmt);
    if (sqlite3_step(stmt) != SQLITE_DONE)
        Log::error("STORE: could not delete all keys: {}", sqlite3_errmsg(db_.get()));
}

}  // namespace eng
