#pragma once
// The persistent key-value settings store: 32-bit integers, 32-bit floats and
// strings under string keys, kept in one SQLite file (or in memory for tests).
//
// - Reads return the caller's default for a missing key and for a key that
//   holds another type (a wider integer included: it is never cut). A key
//   holds one value of one type; writing another type replaces it. stored()
//   shows what a key really holds, for callers that check it.
// - Every write is one auto-committed statement, so a write that has returned
//   survives the process being killed. With synchronous=NORMAL a power cut
//   may still drop the commits since the last checkpoint (never corrupting
//   the file); FULL would keep them at an fsync per write.
// - A file that is not a readable store is moved aside as
//   "<name>.corrupt-<YYYYmmdd-HHMMSS>" with an error line, and a fresh store
//   takes its place; if no file can be used at all the store lives in memory.
//   Nothing here throws; run-time failures log "STORE: ..." and read defaults.
//
// Thread use: main thread only. The connection is opened without SQLite's own
// locking and the prepared statements are shared, so calls from two threads
// at once are not safe.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace eng {

// A value exactly as the store file holds it, for callers that check what
// was stored (a file edited by hand or by an older build may hold anything)
// and for copying a value aside unchanged.
struct StoredValue {
    // The SQLite storage class of the value; Missing when the key is absent.
    enum class Type { Missing, Integer, Real, Text, Blob, Null };
    Type type = Type::Missing;
    // The value kind recorded with it: 0 integer, 1 float, 2 string; any
    // other number came from a foreign writer.
    std::int64_t kind = -1;
    std::int64_t integer = 0;  // Integer
    double real = 0.0;         // Real
    std::string bytes;         // Text and Blob

    // The stored integer, full width, when the key holds an integer value.
    std::optional<std::int64_t> asInteger() const;
    // The stored float, when the key holds a float value.
    std::optional<float> asFloat() const;
    // The stored text, when the key holds a string value.
    std::optional<std::string> asText() const;
    // A short printable form for error lines (long text cut, control bytes escaped).
    std::string describe() const;
};

class SettingsStore {
public:
    enum class Kind : int { Int = 0, Float = 1, String = 2 };

    // Opens or creates the store file, creating its parent directories.
    static std::unique_ptr<SettingsStore> open(const std::filesystem::path& file);
    static std::unique_ptr<SettingsStore> inMemory();

    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    int getInt(std::string_view key, int def = 0) const;
    float getFloat(std::string_view key, float def = 0.0f) const;
    std::string getString(std::string_view key, std::string_view def = "") const;

    void setInt(std::string_view key, std::int32_t value);
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    // What the key holds, whatever its type or width.
    StoredValue stored(std::string_view key) const;
    // Writes `value` exactly (kind and storage class), e.g. a copy of a value
    // about to be repaired. Missing does nothing.
    void setStored(std::string_view key, const StoredValue& value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();

    // The store file; empty for an in-memory store.
    std::filesystem::path path() const { return path_; }

    struct CloseDb {
        void operator()(sqlite3* db) const;
    };
    struct FinalizeStmt {
        void operator()(sqlite3_stmt* stmt) const;
    };
    using DbPtr = std::unique_ptr<sqlite3, CloseDb>;
    using StmtPtr = std::unique_ptr<sqlite3_stmt, FinalizeStmt>;

private:

    SettingsStore(DbPtr db, std::filesystem::path path);
    static std::unique_ptr<SettingsStore> fromDatabase(DbPtr db, std::filesystem::path path);
    bool prepareStatements();
    // Steps the read statement for key; true with the row ready when the key
    // holds a value of `kind`. The caller resets the statement.
    bool findValue(std::string_view key, Kind kind) const;
    void write(std::string_view key, Kind kind, std::int64_t number, std::string_view text);
    void writeValue(std::string_view key, std::int64_t kind, const StoredValue& value);
    bool runKeyStatement(sqlite3_stmt* stmt, std::string_view key, const char* what) const;

    // Declared before the statements so they are finalised before it closes.
    DbPtr db_;
    std::filesystem::path path_;
    StmtPtr select_;
    StmtPtr upsert_;
    StmtPtr exists_;
    StmtPtr delete_;
    StmtPtr deleteAll_;
};

}  // namespace eng
