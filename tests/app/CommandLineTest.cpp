// The skyrace command line: accepted forms and clear refusals.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace app {
namespace {

ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "skyrace");
    return parseCommandLine(args);
}

TEST(CommandLineTest, ParsesEveryOption) {
    const ParseResult r = parse({"--headless", "--frames", "120", "--seed", "7", "--data-dir", "/tmp/x", "--scene",
                                 "Test Course", "--autoplay", "--autoplay-strategy", "wait-for-ai", "--network", "off",
                                 "--max-fill", "0.25", "--remote-config", "http://127.0.0.1:9/c"});
    ASSERT_TRUE(r.options) << r.message;
    const Options& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.scene, "Test Course");
    EXPECT_EQ(o.autoplayStrategy, "wait-for-ai");
    ASSERT_TRUE(o.networkReachable.has_value());
    EXPECT_FALSE(*o.networkReachable);
    EXPECT_DOUBLE_EQ(o.maxFill, 0.25);
    EXPECT_EQ(o.remoteConfigUrl, "http://127.0.0.1:9/c");
}

TEST(CommandLineTest, RefusesUnknownAndMalformedOptionsWithExitTwo) {
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"}, {"--frames", "abc"}, {"--frames", "0"}, {"--seed"}, {"--network", "maybe"},
        {"--admob-fill", "1.5"}, {"--autoplay-strategy", "cheat"}, {"stray"},
    };
    for (const auto& args : bad) {
        const ParseResult r = parse(args);
        EXPECT_FALSE(r.options) << args[0];
        EXPECT_EQ(r.exitCode, 2) << args[0];
        EXPECT_NE(r.message.find("--help"), std::string::npos) << "says where to look: " << r.message;
    }
}

TEST(CommandLineTest, HelpExitsZeroWithTheOptions) {
    const ParseResult r = parse({"--help"});
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--seed", "--data-dir", "--scene", "--list-scenes"})
        EXPECT_NE(r.message.find(option), std::string::npos) << option;
}

TEST(CommandLineTest, DataDirDefaultsFollowXdg) {
    Options o;
    o.dataDir = "/given";
    EXPECT_EQ(resolveDataDir(o), "/given");
    o.dataDir.clear();
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(resolveDataDir(o), "/xdg/skyrace");
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(resolveDataDir(o), "/home/p/.local/share/skyrace");
}

}  // namespace
}  // namespace app
