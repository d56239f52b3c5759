// The program with a broken SDL2 or SDL2_mixer (a library of that name that
// has none of their functions, found first through LD_LIBRARY_PATH): a
// headless run never opens them and plays on; a windowed one without SDL
// says why it has no window and ends (no crash); without the mixer it plays
// silently (here a replay, which must still match its recording).
#include <gtest/gtest.h>

#include <string>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"
#include "tests/support/WindowedSkip.h"

namespace {

// `environment`: more NAME=VALUE words for the program's environment.
testsupport::ProgramRun runWith(const char* libraryFolder, const std::string& arguments, const std::string& environment = "") {
    testsupport::TempDir dir;
    return testsupport::runProgram("/usr/bin/env", std::string("LD_LIBRARY_PATH=") + libraryFolder + " " + environment +
                                                       " \"" SKYRACE_EXE "\" " + arguments + " --data-dir \"" +
                                                       dir.path().string() + "\"");
}

bool has(const testsupport::ProgramRun& run, const std::string& text) {
    return run.output.find(text) != std::string::npos;
}

// The loader's own log (LD_DEBUG) names every file it maps: none of SDL's,
// the mixer's or HTTP's, neither linked nor opened.
TEST(LibraryFallback, AHeadlessRunNeverOpensTheBrokenLibraries) {
    const auto run =
        runWith(SKYRACE_FAKE_SDL_AND_MIXER, "--headless --autoplay --seed 1 --scene \"Scene 1\" --level 0", "LD_DEBUG=files");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(run.summary.value("result", ""), "win") << run.output;
    ASSERT_TRUE(has(run, "file=libstdc++")) << "no loader log";
    for (const char* library : {"file=libSDL2-2.0", "file=libSDL2_mixer", "file=libcpp-httplib", "skyrace_http"})
        EXPECT_FALSE(has(run, library)) << library;
}

TEST(LibraryFallback, WithoutSdlTheWindowCannotOpenAndSaysWhy) {
    const auto run = runWith(SKYRACE_FAKE_SDL_AND_MIXER, "--autoplay --scene \"Scene 1\" --level 0 --frames 30");
    EXPECT_EQ(run.status, 1) << run.output;  // an error exit, not a signal (-1)
    EXPECT_TRUE(has(run, "cannot open the game window")) << run.output;
    EXPECT_TRUE(has(run, "SDL2 cannot be loaded: libSDL2-2.0.so.0 lacks SDL_")) << run.output;
}

// A replay, not the bot: a replay plays on when another test's window takes
// the shared display's focus, where a played game would pause.
TEST(LibraryFallback, WithoutTheMixerTheWindowedGamePlaysSilently) {
    testsupport::TempDir dir;
    const std::string replay = (dir.path() / "run.replay").string();
    const auto recorded = testsupport::runProgram(
        SKYRACE_EXE, "--headless --autoplay --seed 1 --scene \"Scene 1\" --level 0 --frames 90 --record \"" + replay +
                         "\" --data-dir \"" + (dir.path() / "data").string() + "\"");
    ASSERT_EQ(recorded.status, 0) << recorded.output;

    const auto run = runWith(SKYRACE_FAKE_MIXER, "--replay \"" + replay + "\" --frames 90");
    if (has(run, "cannot open the game window")) SKY_NO_DISPLAY(run.output);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(has(run, "AUDIO: cannot open the sound device (mixer: libSDL2_mixer-2.0.so.0 lacks Mix_")) << run.output;
    EXPECT_TRUE(has(run, "playing on the null back end")) << run.output;
    EXPECT_EQ(run.summary.value("replay_matches", false), true) << run.output;
}

}  // namespace
