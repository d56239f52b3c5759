/*
 * Puts a file that cannot serve as a settings store in the store's place, opens it, and checks
 * what the caller and the folder are left with. A bad file is renamed beside the original path
 * with one error logged, and a fresh store takes over that path. A location that can hold no file
 * gives a store in memory with an empty path. The builder functions run first, and the
 * parameterised test reads their bytes before opening, because opening moves the file away.
 */
#include "engine/store/SettingsStore.h"
#include "engine/store/StoreFile.h"

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestUtil.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;
using test::readFile;
using test::TempDir;
using test::writeFile;

// Matches on the file name alone, so a folder name further up cannot count as a hit, and does not
// look into subfolders.
std::vector<fs::path> filesContaining(const fs::path& dir, const std::string& part) {
    std::vector<fs::path> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().find(part) != std::string::npos) out.push_back(entry.path());
    return out;
}

// Goes to SQLite directly, so a test can leave contents that SettingsStore would not write itself.
// sqlite3_open creates a missing file. A failed ASSERT leaves only this helper; the calling test
// runs on.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// A real store file whose pages past the header have been overwritten.
void makeDamagedStore(const fs::path& file) {
    {
        auto store = SettingsStore::open(file);
        // 400 values of 100 bytes are 40000 bytes of text, well past the 8192 checked below, so
        // there is plenty to damage.
        for (int i = 0; i < 400; ++i) store->setString("key" + std::to_string(i), std::string(100, 'v'));
    }  // closing checkpoints everything into the main file
    std::string bytes = readFile(file);
    ASSERT_GT(bytes.size(), 8192u);
    // The first 4096 bytes stay as they were, so the file still starts with a valid SQLite header
    // and the damage lies further in.
    for (std::size_t i = 4096; i < bytes.size(); ++i) bytes[i] = char(i * 31 + 7);
    writeFile(file, bytes);
}

// `name` becomes part of the test's name, so it must be unique and hold only characters gtest
// accepts. `make` gets a path where nothing exists yet and must leave a file there.
struct BadFile {
    const char* name;
    std::function<void(const fs::path&)> make;
};

class UnreadableStore : public ::testing::TestWithParam<BadFile> {};

TEST_P(UnreadableStore, IsMovedAsideAndPlayContinuesOnDefaults) {
    TempDir dir;
    fs::path file = dir / "settings.db";
    GetParam().make(file);
    const std::string original = readFile(file);

    // Capturing starts after the builder has run, since some builders open a store themselves and
    // their log lines must not count.
    LogCapture log;
    auto store = SettingsStore::open(file);
    ASSERT_TRUE(store);
    // The original path, not an empty one, shows that the new store is on disk and not the
    // fallback in memory.
    EXPECT_EQ(store->path(), file);
    EXPECT_EQ(store->getInt("TotalCurrency"), 0);
    EXPECT_FALSE(store->hasKey("PrivacyPolicySet"));

    auto moved = filesContaining(dir.path(), ".corrupt-");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(readFile(moved[0]), original);  // kept exactly as found
    auto errors = log.errorLines();
    ASSERT_EQ(errors.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a test for the prefix.
    EXPECT_EQ(errors[0].rfind("STORE: ", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(moved[0].string()), std::string::npos) << errors[0];

    // The fresh store in its place keeps what is written from now on.
    store->setInt("TotalCurrency", 40);
    // The store is closed before the next open, so the 40 must come from the file.
    store.reset();
    log.clear();
    EXPECT_EQ(SettingsStore::open(file)->getInt("TotalCurrency"), 40);
    EXPECT_TRUE(log.errorLines().empty());
    // Still one copy: the second open accepted the fresh file and moved nothing.
    EXPECT_EQ(filesContaining(dir.path(), ".corrupt-").size(), 1u);
}

void writeGarbage(const fs::path& f) {
    writeFile(f, std::string("\x01garbage\xff not a database at all ", 33) + std::string(5000, '\x5a'));
}
// The length 16 keeps the zero byte that ends SQLite's signature; without it the string would stop
// after 15 characters.
void writeHeaderThenGarbage(const fs::path& f) {
    writeFile(f, std::string("SQLite format 3\0", 16) + std::string(8000, '\x13'));
}
// SQLite can read this file without trouble, so it has to be refused for what it contains.
void makeForeignDatabase(const fs::path& f) {
    runSql(f, "CREATE TABLE users(id INTEGER PRIMARY KEY, name TEXT); INSERT INTO users(name) VALUES('x');");
}
void makeNewerFormat(const fs::path& f) {
    // The temporary store is destroyed at the end of this statement, so it is closed before runSql
    // changes the version.
    SettingsStore::open(f)->setInt("a", 1);
    runSql(f, "PRAGMA user_version = 2;");
}

INSTANTIATE_TEST_SUITE_P(Files, UnreadableStore,
                         ::testing::Values(BadFile{"GarbageBytes", writeGarbage},
                                           BadFile{"SqliteHeaderThenGarbage", writeHeaderThenGarbage},
                                           BadFile{"ForeignDatabase", makeForeignDatabase},
                                           BadFile{"NewerStoreFormat", makeNewerFormat},
                                           BadFile{"DamagedPages", makeDamagedStore}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreRecovery, AnEmptyFileBecomesAStoreWithoutComplaint) {
    TempDir dir;
    fs::path file = dir / "settings.db";
    writeFile(file, "");
    LogCapture log;
    auto store = SettingsStore::open(file);
    store->setInt("Tutorial", 1);
    EXPECT_EQ(store->getInt("Tutorial"), 1);
    EXPECT_TRUE(log.errorLines().empty());
    EXPECT_TRUE(filesContaining(dir.path(), ".corrupt-").empty());
}

TEST(StoreRecovery, UnusableLocationsFallBackToMemoryAndTouchNothing) {
    TempDir dir;
    writeFile(dir / "plainfile", "not a folder");
    fs::create_directory(dir / "folder.db");
    // The first path has a plain file where its folder should be; the second is itself a folder.
    const fs::path cases[] = {dir / "plainfile" / "settings.db", dir / "folder.db"};
    for (const fs::path& file : cases) {
        LogCapture log;
        auto store = SettingsStore::open(file);
        ASSERT_TRUE(store) << file;
        EXPECT_TRUE(store->path().empty());
        store->setString("DateTimePref", "now");
        EXPECT_EQ(store->getString("DateTimePref"), "now");
        auto errors = log.errorLines();
        ASSERT_EQ(errors.size(), 1u) << file;
        EXPECT_EQ(errors[0].rfind("STORE: ", 0), 0u);
        EXPECT_NE(errors[0].find(file.string()), std::string::npos) << errors[0];
    }
    EXPECT_EQ(readFile(dir / "plainfile"), "not a folder");
    EXPECT_TRUE(fs::is_directory(dir / "folder.db"));
    EXPECT_TRUE(filesContaining(dir.path(), ".corrupt-").empty());
}

TEST(StoreRecovery, MovedAsideNamesCarryTheTimeAndNeverReplaceAKeptCopy) {
    TempDir dir;
    std::tm when{};
    // tm_year counts from 1900 and tm_mon from 0, so month 2 is March and gives 0305 in the name.
    when.tm_year = 2024 - 1900;
    when.tm_mon = 2;
    when.tm_mday = 5;
    when.tm_hour = 7;
    when.tm_min = 8;
    when.tm_sec = 9;
    // -1 lets mktime work out daylight saving itself, so the hour stays 7 in any time zone's
    // rules.
    when.tm_isdst = -1;
    std::time_t t = std::mktime(&when);
    fs::path file = dir / "settings.db";
    fs::path first = corruptStorePath(file, t);
    EXPECT_EQ(first, dir / "settings.db.corrupt-20240305-070809");
    // corruptStorePath only picks a name. Once a file holds it, the same second must give the name
    // ending in -2.
    writeFile(first, "kept");
    EXPECT_EQ(corruptStorePath(file, t), dir / "settings.db.corrupt-20240305-070809-2");
}

}  // namespace
}  // namespace eng
