// A writer process is killed with SIGKILL at a random moment; every write it
// reported as returned must be found when the file is opened again.
#include "engine/store/SettingsStore.h"

#include "engine/core/Log.h"
#include "tests/engine/store/StoreTestUtil.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

namespace eng {
namespace {

constexpr int kMaxWrites = 20000;

std::string key(int trial, int i) {
    return std::string("t").append(std::to_string(trial)).append("/k").append(std::to_string(i));
}
std::string lastKey(int trial) { return std::string("t").append(std::to_string(trial)).append("/last"); }
float floatFor(int i) { return float(i) * 0.37f - 11.0f; }
std::string stringFor(int i) { return std::string("value ").append(std::to_string(i * 13)); }

// Step i writes one value of the type i % 3 and then moves the trial's
// counter to i, then reports i. Runs in the child until it is killed.
[[noreturn]] void runWriter(const std::filesystem::path& file, int trial, int reportFd) {
    auto store = SettingsStore::open(file);
    for (int i = 0; i < kMaxWrites; ++i) {
        switch (i % 3) {
            case 0: store->setInt(key(trial, i), i * 7 - 3); break;
            case 1: store->setFloat(key(trial, i), floatFor(i)); break;
            default: store->setString(key(trial, i), stringFor(i)); break;
        }
        store->setInt(lastKey(trial), i);
        if (write(reportFd, &i, sizeof i) != sizeof i) _exit(2);
    }
    _exit(0);  // no destructors: leave the file as a crash would
}

// Reads reports until `wanted` arrived or the pipe closed; returns the last one.
int readReports(int fd, int wanted, int last) {
    for (int got = 0; wanted < 0 || got < wanted; ++got) {
        int i = 0;
        if (read(fd, &i, sizeof i) != sizeof i) break;
        EXPECT_EQ(i, last + 1) << "reports arrive in order";
        last = i;
    }
    return last;
}

TEST(StoreDurability, EveryReturnedWriteSurvivesSigkill) {
    test::TempDir dir;
    const auto file = dir / "settings.db";
    const unsigned seed = std::random_device{}();
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    std::uniform_int_distribution<int> reportsBeforeKill(0, 300);
    std::uniform_int_distribution<int> extraMicros(0, 3000);

    constexpr int kTrials = 40;
    int killedMidRun = 0;
    for (int trial = 0; trial < kTrials; ++trial) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            runWriter(file, trial, fds[1]);
        }
        close(fds[1]);
        int last = readReports(fds[0], reportsBeforeKill(rng), -1);
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicros(rng)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        last = readReports(fds[0], -1, last);  // reports written before the kill landed
        close(fds[0]);
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) ++killedMidRun;

        LogCapture log;
        auto store = SettingsStore::open(file);
        ASSERT_FALSE(store->path().empty());
        for (int i = 0; i <= last; ++i) {
            const std::string k = key(trial, i);
            switch (i % 3) {
                case 0: ASSERT_EQ(store->getInt(k, -1), i * 7 - 3) << k; break;
                case 1: ASSERT_EQ(store->getFloat(k, -1.0f), floatFor(i)) << k; break;
                default: ASSERT_EQ(store->getString(k), stringFor(i)) << k; break;
            }
        }
        // The counter may be one step ahead: written, but killed before reporting.
        int counter = store->getInt(lastKey(trial), -1);
        EXPECT_TRUE(counter == last || counter == last + 1) << "counter " << counter << ", last report " << last;
        EXPECT_TRUE(log.errorLines().empty()) << "trial " << trial << ": " << log.errorLines().front();
    }
    EXPECT_GT(killedMidRun, kTrials / 2);  // the kills really interrupted writers
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos);
}

}  // namespace
}  // namespace eng
