// The kept best run: read back as written, flown between its samples, and
// ignored (never a crash) when it is not one this build and level data made.
#include <gtest/gtest.h>

#include <fstream>

#include "play/GhostTrack.h"
#include "tests/support/TempDir.h"

namespace {

using play::GhostPose;
using play::GhostTrack;

// Three samples 0.05 s apart, at 0, 0.05 and 0.10 s, with the finish shortly after the last. The
// plane is hidden in the first, then moves 10 units along z while turning 90 degrees about y.
GhostTrack straightLine() {
    GhostTrack t;
    t.contentHash = 99;
    t.finishSeconds = 0.12;
    t.plane = 2;
    t.poses = {{{0, 1, 0}, {1, 0, 0, 0}, false},
               {{0, 1, 0}, {1, 0, 0, 0}, true},
               {{0, 1, 10}, glm::angleAxis(glm::radians(90.0f), eng::Vec3(0, 1, 0)), true}};
    return t;
}

// 0.075 s lies halfway between the second and third samples, which gives half the way, 5 units,
// and half the turn, 45 degrees. At 0.01 s the earlier sample is hidden, so nothing is shown.
TEST(GhostTrackTest, FliesBetweenItsSamplesUntilTheFinish) {
    const GhostTrack t = straightLine();
    EXPECT_FALSE(t.at(0.01).visible);  // the plane was not there yet
    const GhostPose mid = t.at(0.075);
    ASSERT_TRUE(mid.visible);
    EXPECT_NEAR(mid.position.z, 5.0f, 1e-4f);
    EXPECT_NEAR(glm::degrees(glm::angle(mid.rotation)), 45.0f, 1e-3f);
    // After the last sample its pose is held until the finish at 0.12 s.
    EXPECT_NEAR(t.at(0.11).position.z, 10.0f, 1e-4f);
    EXPECT_FALSE(t.at(0.13).visible);  // past the finish
    EXPECT_FALSE(t.at(-1.0).visible);
}

TEST(GhostTrackTest, SavedAndLoadedOnlyForTheSameLevelData) {
    testsupport::TempDir dir;
    const auto file = GhostTrack::fileFor(dir.path(), "Test Course", 1);
    std::string error;
    ASSERT_TRUE(straightLine().save(file, error)) << error;
    const auto back = GhostTrack::load(file, 99, error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->plane, 2);
    EXPECT_EQ(back->finishSeconds, 0.12);
    ASSERT_EQ(back->poses.size(), 3u);
    EXPECT_EQ(back->poses[2].position, eng::Vec3(0, 1, 10));
    EXPECT_FALSE(back->poses[0].visible);
    // The file is intact and differs from the request only in its content hash, 99 against 98. The
    // message has to name that reason.
    EXPECT_FALSE(GhostTrack::load(file, 98, error));
    EXPECT_NE(error.find("other level data"), std::string::npos) << error;
}

TEST(GhostTrackTest, DamagedFilesAreIgnored) {
    testsupport::TempDir dir;
    const auto file = dir / "g.ghost";
    std::string error;
    ASSERT_TRUE(straightLine().save(file, error));
    std::string bytes;
    {
        // The enclosing block closes this stream before the loop starts to overwrite the same
        // file.
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Tries each shorter length, from an empty file to one missing a single byte. The full length
    // is left out because that file is valid.
    for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes.substr(0, cut);
        EXPECT_FALSE(GhostTrack::load(file, 99, error)) << cut;
    }
    std::string zeroRotation = bytes;
    // Clears the last 16 bytes without changing the length, so the refusal must come from checking
    // the values and not from missing data.
    for (std::size_t i = bytes.size() - 16; i < bytes.size(); ++i) zeroRotation[i] = 0;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << zeroRotation;
    EXPECT_FALSE(GhostTrack::load(file, 99, error));
}

TEST(GhostTrackTest, SceneNamesCannotLeadOutOfTheFolder) {
    const std::filesystem::path folder = "/data/ghosts";
    EXPECT_EQ(GhostTrack::fileFor(folder, "Test Course", 0), folder / "Test-Course-0.ghost");
    // Slashes and dots in a scene name must not change the folder, so only the parent is compared.
    // An empty name falls back to "scene".
    EXPECT_EQ(GhostTrack::fileFor(folder, "../../etc/passwd", 3).parent_path(), folder);
    EXPECT_EQ(GhostTrack::fileFor(folder, "", 0), folder / "scene-0.ghost");
}

}  // namespace
