// The skyrace command line: accepted forms and clear refusals.
#include <gtest/gtest.h>

#include "app/CommandLine.h"

namespace app {
namespace {

// Puts the program name in front, where argv[0] would be, so the tests list only the options
// themselves. The list is taken by value because it is changed here.
ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "skyrace");
    return parseCommandLine(args);
}

TEST(CommandLineTest, ParsesEveryOption) {
    const ParseResult r = parse({"--headless", "--frames", "120", "--seed", "7", "--data-dir", "/tmp/x", "--scene",
                                 "Test Course", "--autoplay", "--autoplay-strategy", "wait-for-ai", "--network", "off",
                                 "--max-fill", "0.25", "--remote-config", "http://127.0.0.1:9/c", "--autoplay-skill",
                                 "clumsy", "--campaign-levels", "3", "--print-settings", "TotalCurrency,Stars 0 1"});
    // Fatal on failure, because the lines below dereference the optional. The parser's own message
    // is printed to show which option was refused.
    ASSERT_TRUE(r.options) << r.message;
    const Options& o = *r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.autoplay);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.scene, "Test Course");
    EXPECT_EQ(o.autoplayStrategy, "wait-for-ai");
    // The setting is an optional bool, so "off" has to arrive as a present value that is false.
    // Checking only for false would not tell it from an empty optional.
    ASSERT_TRUE(o.networkReachable.has_value());
    EXPECT_FALSE(*o.networkReachable);
    EXPECT_DOUBLE_EQ(o.maxFill, 0.25);
    EXPECT_EQ(o.remoteConfigUrl, "http://127.0.0.1:9/c");
    EXPECT_EQ(o.autoplaySkill, "clumsy");
    EXPECT_EQ(o.campaignLevels, 3);
    // The list is split at commas only: "TotalCurrency,Stars 0 1" gives two keys, and the second
    // keeps its spaces.
    EXPECT_EQ(o.printSettings, (std::vector<std::string>{"TotalCurrency", "Stars 0 1"}));
}

TEST(CommandLineTest, RefusesUnknownAndMalformedOptionsWithExitTwo) {
    // One example for each way to go wrong: an unknown option, a value that is no number, a number
    // below the range, a missing value, a word outside the choices, a fraction above 1 and a stray
    // word.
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

// Values are read whole, as plain decimal, finite and within their range;
// each refusal names the option.
TEST(CommandLineTest, NumbersAndTextsAreReadStrictly) {
    // Several values sit just past a limit: 100000001 is one more than the largest frame count
    // accepted below, and 4294967296 is 2^32, one more than a 32-bit seed holds. "1e400" overflows
    // a double, while "1e308" is finite but far out of range. "nan" needs its own care, since
    // every ordering comparison with it is false and a plain below-or-above check would let it
    // through.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"--frames", "0x10"}, {"--frames", " 5"}, {"--frames", "5 "}, {"--frames", "+5"}, {"--frames", "1e3"},
        {"--frames", "100000001"}, {"--frames", "99999999999999999999"}, {"--seed", ""}, {"--seed", "-1"},
        {"--seed", "4294967296"}, {"--seed", "7x"}, {"--scene", ""}, {"--data-dir", ""},
        {"--screenshot-frame", "0"}, {"--admob-fill", "nan"}, {"--admob-latency", "nan"}, {"--ad-duration", "nan"},
        {"--max-fill", "inf"}, {"--max-latency", "1e308"}, {"--max-latency", "1e400"}, {"--ad-duration", "1e-300"},
        {"--ad-duration", "301"}, {"--admob-latency", "-1"}, {"--admob-latency", "0.5s"}, {"--admob-fill", "1.0001"},
        {"--admob-fill", ".5."}, {"--campaign-levels", "0"}, {"--autoplay-skill", ""},
    };
    for (const auto& [option, value] : bad) {
        const ParseResult r = parse({option, value});
        EXPECT_FALSE(r.options) << option << " '" << value << "'";
        EXPECT_EQ(r.exitCode, 2) << option << " '" << value << "'";
        // The message must contain the option as it was typed, so that a user who gave several can
        // tell which one was refused.
        EXPECT_NE(r.message.find(option), std::string::npos) << r.message;
    }

    // The accepted side of the limits: the largest frame count and seed, a latency of 0 and of 60,
    // and a fill of exactly 1. An exponent is fine for a fraction ("1e-1" is 0.1), though the
    // frame count refuses "1e3".
    const ParseResult r = parse({"--frames", "100000000", "--seed", "4294967295", "--admob-latency", "0", "--max-latency",
                                 "60", "--admob-fill", "1", "--ad-duration", "0.5", "--max-fill", "1e-1"});
    ASSERT_TRUE(r.options) << r.message;
    EXPECT_EQ(r.options->frames, 100000000);
    EXPECT_EQ(r.options->seed, 4294967295u);
    EXPECT_DOUBLE_EQ(r.options->admobLatency, 0.0);
    EXPECT_DOUBLE_EQ(r.options->maxLatency, 60.0);
    EXPECT_DOUBLE_EQ(r.options->admobFill, 1.0);
    EXPECT_DOUBLE_EQ(r.options->adDuration, 0.5);
    EXPECT_DOUBLE_EQ(r.options->maxFill, 0.1);
}

TEST(CommandLineTest, HelpExitsZeroWithTheOptions) {
    // Help leaves the options empty just as a refusal does, so a caller must look at the exit
    // code, 0 here and 2 there, to tell them apart.
    const ParseResult r = parse({"--help"});
    EXPECT_FALSE(r.options);
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--headless", "--frames", "--seed", "--data-dir", "--scene", "--list-scenes"})
        EXPECT_NE(r.message.find(option), std::string::npos) << option;
}

TEST(CommandLineTest, DataDirDefaultsFollowXdg) {
    Options o;
    // The folder given by option wins and is used as it stands, with no "skyrace" added. The two
    // fallbacks below do add it.
    o.dataDir = "/given";
    EXPECT_EQ(resolveDataDir(o), "/given");
    o.dataDir.clear();
    // The last argument, 1, replaces a value already in the environment, so the result does not
    // depend on the machine the test runs on.
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(resolveDataDir(o), "/xdg/skyrace");
    // XDG_DATA_HOME comes before HOME, so it has to be gone before the HOME fallback can be seen.
    unsetenv("XDG_DATA_HOME");
    setenv("HOME", "/home/p", 1);
    EXPECT_EQ(resolveDataDir(o), "/home/p/.local/share/skyrace");
}

}  // namespace
}  // namespace app
