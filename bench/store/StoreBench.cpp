// Settings-store reads and writes of each value type, on a file store and
// on an in-memory store (Arg 0 = file, 1 = memory), and the cost of a save
// under each synchronous setting.
#include "engine/store/SettingsStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A store in a fresh temporary folder (or in memory), removed afterwards.
class BenchStore {
public:
    explicit BenchStore(bool inMemory) {
        if (inMemory) {
            store_ = eng::SettingsStore::inMemory();
            return;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "skyrace-bench-XXXXXX").string();
        if (char* made = mkdtemp(pattern.data())) dir_ = made;
        store_ = eng::SettingsStore::open(dir_ / "settings.db");
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    eng::SettingsStore& operator*() { return *store_; }

private:
    std::filesystem::path dir_;
    std::unique_ptr<eng::SettingsStore> store_;
};

void setLabel(benchmark::State& state) { state.SetLabel(state.range(0) ? "memory" : "file"); }

void BM_SetInt(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    int i = 0;
    for (auto _ : state) (*store).setInt("TotalCurrency", ++i);
    setLabel(state);
}

void BM_SetFloat(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    float v = 0.0f;
    for (auto _ : state) (*store).setFloat("Music Volume", v += 0.001f);
    setLabel(state);
}

void BM_SetString(benchmark::State& state) {
    BenchStore store(state.range(0) != 0);
    const std::string values[] = {"2024-03-05 07:08:09", "2024-03-06 07:08:09"};
    int i = 0;
    for (auto _ : state) (*store).setString("DateTimePref", values[++i & 1]);
    setLabel(state);
}

// Reads among a realistic number of keys (a few hundred, like a saved game).
template <class Read>
void readBench(benchmark::State& state, Read read) {
    BenchStore store(state.range(0) != 0);
    for (int i = 0; i < 300; ++i) (*store).setInt("Stars 0 " + std::to_string(i), i % 4);
    (*store).setInt("TotalCurrency", 1250);
    (*store).setFloat("Music Volume", 0.8f);
    (*store).setString("DateTimePref", "2024-03-05 07:08:09");
    for (auto _ : state) benchmark::DoNotOptimize(read(*store));
    setLabel(state);
}

void BM_GetInt(benchmark::State& state) {
    readBench(state, [](eng::SettingsStore& s) { return s.getInt("TotalCurrency"); });
}
void BM_GetFloat(benchmark::State& state) {
    readBench(state, [](eng::SettingsStore& s) { return s.getFloat("Music Volume", 1.0f); });
}
void BM_GetString(benchmark::State& state) {
    readBench(state, [](eng::SettingsStore& s) { return s.getString("DateTimePref"); });
}
void BM_GetMissing(benchmark::State& state) {
    readBench(state, [](eng::SettingsStore& s) { return s.getInt("Car7CarAdsCount"); });
}
void BM_HasKey(benchmark::State& state) {
    readBench(state, [](eng::SettingsStore& s) { return s.hasKey("Stars 0 150"); });
}

// One save (an auto-committed upsert, as the store makes it) on a WAL file
// under each synchronous setting: 1 NORMAL (fsync at checkpoints only),
// 2 FULL (fsync of the log on every commit, so a power loss keeps every
// acknowledged write). The file lives on the same disk as the data folder.
void BM_SaveSynchronous(benchmark::State& state) {
    std::string pattern = (std::filesystem::temp_directory_path() / "skyrace-bench-XXXXXX").string();
    const std::filesystem::path dir = mkdtemp(pattern.data());
    sqlite3* db = nullptr;
    sqlite3_open((dir / "settings.db").c_str(), &db);
    const std::string pragmas = "PRAGMA journal_mode=WAL; PRAGMA synchronous=" +
                                std::string(state.range(0) == 2 ? "FULL" : "NORMAL") +
                                "; CREATE TABLE settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
                                "value NOT NULL) WITHOUT ROWID;";
    sqlite3_exec(db, pragmas.c_str(), nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO settings(key, kind, value) VALUES('TotalCurrency', 0, ?1) "
                       "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert, nullptr);
    int i = 0;
    for (auto _ : state) {
        sqlite3_bind_int(upsert, 1, ++i);
        if (sqlite3_step(upsert) != SQLITE_DONE) state.SkipWithError("the save failed");
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    state.SetLabel(state.range(0) == 2 ? "FULL" : "NORMAL");
}

}  // namespace

BENCHMARK(BM_SaveSynchronous)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetInt)->Arg(0)->Arg(1);
BENCHMARK(BM_SetFloat)->Arg(0)->Arg(1);
BENCHMARK(BM_SetString)->Arg(0)->Arg(1);
BENCHMARK(BM_GetInt)->Arg(0)->Arg(1);
BENCHMARK(BM_GetFloat)->Arg(0)->Arg(1);
BENCHMARK(BM_GetString)->Arg(0)->Arg(1);
BENCHMARK(BM_GetMissing)->Arg(0)->Arg(1);
BENCHMARK(BM_HasKey)->Arg(0)->Arg(1);

BENCHMARK_MAIN();
