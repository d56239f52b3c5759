// The program records a won run of a level, plays it back and ends the same;
// replays it cannot play (other level data, damaged files) are refused with
// exit status 2 and a message, never a crash; the best win is kept as the
// level's ghost and a run beside that ghost plays exactly as one without.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ProgramRun;

ProgramRun runSkyrace(const std::string& arguments) { return testsupport::runProgram(SKYRACE_EXE, arguments); }

std::string quoted(const fs::path& p) {
    // Appended, not "\"" + string: GCC 12 at -O3 warns falsely (-Wrestrict) on that form.
    std::string out(1, '"');
    out.append(p.string()).push_back('"');
    return out;
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// What a replay must reproduce of the run it recorded.
const char* const kOutcome[] = {"result", "stars", "coins", "check_points_passed", "ai_finished_first", "simulated_seconds",
                                "frames", "scene", "seed"};

// One recorded autoplay win of the Test Course's first level, shared by the cases.
class ReplayRunTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new testsupport::TempDir;
        recorded_ = new ProgramRun(runSkyrace("--headless --autoplay --scene \"Test Course\" --seed 7 --data-dir " +
                                       quoted(dir_->path() / "data") + " --record run.replay"));
    }
    static void TearDownTestSuite() {
        delete recorded_;
        delete dir_;
    }
    static fs::path replayFile() { return dir_->path() / "data" / "run.replay"; }
    static std::string freshData() {
        static int n = 0;
        return " --data-dir " + quoted(dir_->path() / ("play-" + std::to_string(++n)));
    }

    static testsupport::TempDir* dir_;
    static ProgramRun* recorded_;
};
testsupport::TempDir* ReplayRunTest::dir_ = nullptr;
ProgramRun* ReplayRunTest::recorded_ = nullptr;

TEST_F(ReplayRunTest, AReplayEndsAsItsRecordedWin) {
    ASSERT_EQ(recorded_->status, 0) << recorded_->output;
    ASSERT_EQ(recorded_->summary.value("result", ""), "win") << recorded_->output;
    ASSERT_TRUE(fs::is_regular_file(replayFile()));

    // Played from another data directory: the replay carries the saved state it started from.
    const ProgramRun replayed = runSkyrace("--headless --replay " + quoted(replayFile()) + freshData());
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    for (const char* key : kOutcome) EXPECT_EQ(replayed.summary[key], recorded_->summary[key]) << key;
    EXPECT_EQ(replayed.summary.value("replay_matches", false), true);
    EXPECT_GT(recorded_->summary.value("coins", 0), 0);
}

TEST_F(ReplayRunTest, AReplayOfOtherLevelDataIsRefused) {
    ASSERT_TRUE(fs::is_regular_file(replayFile()));
    const fs::path content = dir_->path() / "content";
    fs::copy(fs::path(SKYRACE_CONTENT_DIR), content, fs::copy_options::recursive);
    const fs::path level = content / "levels" / "test-course.json";
    std::string text = readAll(level);
    writeAll(level, text + "\n");

    const ProgramRun refused = runSkyrace("--headless --replay " + quoted(replayFile()) + " --content-dir " + quoted(content) + freshData());
    EXPECT_EQ(refused.status, 2) << refused.output;
    EXPECT_NE(refused.output.find("was recorded with other level data"), std::string::npos) << refused.output;
}

TEST_F(ReplayRunTest, DamagedReplaysAreRefused) {
    const std::string good = readAll(replayFile());
    ASSERT_GT(good.size(), 64u);
    std::string flipped = good;
    flipped[good.size() / 2] = static_cast<char>(flipped[good.size() / 2] ^ 0x5a);
    std::string older = good;
    older[8] = 0;  // the format version's low byte: version 0

    const struct {
        const char* name;
        std::string bytes;
        const char* message;
    } cases[] = {
        {"empty", "", "is not a replay file"},
        {"foreign", "{\"not\": \"a replay\"}", "is not a replay file"},
        {"truncated", good.substr(0, good.size() - 10), "is truncated"},
        {"flipped byte", flipped, "is corrupt"},
        {"older format", older, "has format version 0"},
    };
    for (const auto& c : cases) {
        const fs::path file = dir_->path() / (std::string(c.name) + ".replay");
        writeAll(file, c.bytes);
        const ProgramRun refused = runSkyrace("--headless --replay " + quoted(file) + freshData());
        EXPECT_EQ(refused.status, 2) << c.name << ": " << refused.output;
        EXPECT_NE(refused.output.find(c.message), std::string::npos) << c.name << ": " << refused.output;
    }
    const ProgramRun missing = runSkyrace("--headless --replay " + quoted(dir_->path() / "nowhere.replay") + freshData());
    EXPECT_EQ(missing.status, 2) << missing.output;
}

TEST_F(ReplayRunTest, TheWinIsKeptAsAGhostThatChangesNothing) {
    const fs::path ghosts = dir_->path() / "data" / "ghosts";
    ASSERT_TRUE(fs::is_directory(ghosts)) << recorded_->output;
    ASSERT_EQ(std::distance(fs::directory_iterator(ghosts), fs::directory_iterator()), 1);

    // The level again, now beside the ghost of the first win; played back
    // without a ghost it ends the same, so the ghost took no part in it.
    const ProgramRun beside = runSkyrace("--headless --autoplay --scene \"Test Course\" --seed 7 --data-dir " +
                                  quoted(dir_->path() / "data") + " --record beside.replay");
    ASSERT_EQ(beside.status, 0) << beside.output;
    EXPECT_NE(beside.output.find("GHOST: flying the best run"), std::string::npos) << beside.output;
    const ProgramRun alone = runSkyrace("--headless --no-ghost --replay " + quoted(dir_->path() / "data" / "beside.replay") + freshData());
    EXPECT_EQ(alone.status, 0) << alone.output;
    EXPECT_EQ(alone.output.find("GHOST: flying the best run"), std::string::npos) << alone.output;
    for (const char* key : kOutcome) EXPECT_EQ(alone.summary[key], beside.summary[key]) << key;
}

}  // namespace
