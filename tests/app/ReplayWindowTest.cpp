// A replay played in the window ends as its headless recording did, with the
// level's ghost flying and the frames drawn (a screenshot taken on the way).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowedSkip.h"

namespace {

namespace fs = std::filesystem;

using testsupport::ProgramRun;

ProgramRun runSkyrace(const std::string& arguments) { return testsupport::runProgram(SKYRACE_EXE, arguments); }

TEST(ReplayWindowTest, AHeadlessRecordingPlaysTheSameInTheWindowBesideTheGhost) {
    testsupport::TempDir dir;
    const std::string data = " --data-dir \"" + (dir.path() / "data").string() + "\"";
    // A won run first, so that the level has a ghost; then the run to replay.
    ASSERT_EQ(runSkyrace("--headless --autoplay --scene \"Test Course\"" + data).status, 0);
    const ProgramRun recorded =
        runSkyrace("--headless --autoplay --autoplay-strategy wait-for-ai --scene \"Test Course\" --frames 240 --record w.replay" + data);
    ASSERT_EQ(recorded.status, 0) << recorded.output;

    const fs::path shot = dir.path() / "shot.png";
    const ProgramRun replayed = runSkyrace("--replay \"" + (dir.path() / "data" / "w.replay").string() + "\" --frames 300" +
                                           " --screenshot \"" + shot.string() + "\" --screenshot-frame 200" + data);
    if (replayed.output.find("cannot open the game window") != std::string::npos) SKY_NO_DISPLAY(replayed.output);
    ASSERT_EQ(replayed.status, 0) << replayed.output;
    EXPECT_NE(replayed.output.find("GHOST: flying the best run"), std::string::npos) << replayed.output;
    EXPECT_EQ(replayed.summary.value("replay_matches", false), true) << replayed.output;
    for (const char* key : {"result", "check_points_passed", "simulated_seconds"})
        EXPECT_EQ(replayed.summary[key], recorded.summary[key]) << key;
    EXPECT_GT(fs::exists(shot) ? fs::file_size(shot) : 0u, 10000u);
}

}  // namespace
