// A replay played in the window ends as its headless recording did, with the
// level's ghost flying and the frames drawn (a screenshot taken on the way).
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempDir.h"
#include "tests/support/WindowedSkip.h"

namespace {

namespace fs = std::filesystem;

struct ProgramRun {
    int status = -1;
    std::string output;
    nlohmann::json summary;
};

ProgramRun runSkyrace(const std::string& arguments) {
    const std::string command = std::string("\"") + SKYRACE_EXE + "\" " + arguments + " 2>&1";
    ProgramRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    for (std::size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.output.append(buffer.data(), n);
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(run.output);
    for (std::string line; std::getline(lines, line);)
        if (!line.empty() && line.front() == '{') run.summary = nlohmann::json::parse(line, nullptr, false);
    return run;
}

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
