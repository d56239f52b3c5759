// Platform services: store links from the build's settings, the link opener
// (recorded; the desktop one runs its program with the link as one argument,
// never through a shell, and only for web links), network reachability.
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"

namespace eng {
namespace {

namespace fs = std::filesystem;

TEST(PlatformServicesTest, StoreLinksComeFromTheBuildSettings) {
    PlatformConfig config;
    config.packageId = "com.example.flyer";
    config.storeHost = "https://store.example";
    config.developerId = "Example+Studio";
    EXPECT_EQ(config.storePageUrl(), "https://store.example/store/apps/details?id=com.example.flyer");
    EXPECT_EQ(config.developerPageUrl(), "https://store.example/store/apps/dev?id=Example+Studio");

    PlatformServices services(config);
    EXPECT_EQ(services.packageId(), "com.example.flyer");
    EXPECT_TRUE(services.openUrl(config.storePageUrl()));
    EXPECT_TRUE(services.openUrl("https://store.example/x"));
    EXPECT_EQ(services.openedLinks(),
              (std::vector<std::string>{config.storePageUrl(), "https://store.example/x"}));
}

TEST(PlatformServicesTest, OnlyWebLinksCountAsWebLinks) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://play.google.com/store/apps/details?id=a.b", true},
        {"HTTP://example.test/", true},
        {"http://example.test/?q=$(id)&x=`id`;y", true},  // shell characters are just characters
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.test", false},
        {"https://example.test/a b", false},
        {"https://example.test/\n--help", false},
        {"-https://example.test", false},
        {"", false},
    };
    for (const auto& [url, web] : cases) EXPECT_EQ(isWebLink(url), web) << url;
}

// A program standing in for xdg-open: writes its arguments, one per line.
class FakeOpener : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("skyrace-opener-" + std::to_string(getpid()));
        fs::create_directories(dir);
        program = dir / "fake-open";
        output = dir / "args.txt";
        std::ofstream(program) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" << output.string()
                               << ".tmp\"\nmv \"" << output.string() << ".tmp\" \"" << output.string() << "\"\n";
        fs::permissions(program, fs::perms::owner_all);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The arguments the program received, waiting for it to finish (it runs detached).
    std::string receivedArgs() {
        for (int i = 0; i < 500 && !fs::exists(output); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(output);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    fs::path dir, program, output;
};

TEST_F(FakeOpener, DesktopOpenerPassesTheLinkAsOneArgumentWithoutAShell) {
    const fs::path marker = dir / "pwned";
    const std::string url = "https://example.test/?q=$(touch${IFS}" + marker.string() + ")&x=`id`;echo";
    DesktopLinkOpener opener(program.string());
    EXPECT_TRUE(opener.open(url));
    EXPECT_EQ(receivedArgs(), url + "\n");
    EXPECT_FALSE(fs::exists(marker));
    EXPECT_EQ(opener.openedLinks(), std::vector<std::string>{url});
}

TEST_F(FakeOpener, DesktopOpenerRefusesOtherSchemesAndMissingPrograms) {
    LogCapture log;
    DesktopLinkOpener opener(program.string());
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    EXPECT_FALSE(opener.open("--version"));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(fs::exists(output)) << "the program must not run for a refused link";
    EXPECT_TRUE(opener.openedLinks().empty()) << "a refused link was never opened";
    EXPECT_EQ(log.errorLines().size(), 2u);

    DesktopLinkOpener missing((dir / "no-such-program").string());
    EXPECT_FALSE(missing.open("https://example.test/"));
    EXPECT_TRUE(missing.openedLinks().empty());
    EXPECT_EQ(log.errorLines().size(), 3u);
}

// The program exists but the kernel refuses to start it: a single argument
// over 128 KiB fails execve with E2BIG after the fork has succeeded.
TEST_F(FakeOpener, AProgramThatNeverStartedIsAFailure) {
    LogCapture log;
    DesktopLinkOpener opener(program.string());
    const std::string huge = "https://example.test/?q=" + std::string(140 * 1024, 'a');
    EXPECT_FALSE(opener.open(huge));
    EXPECT_TRUE(opener.openedLinks().empty());
    ASSERT_EQ(log.errorLines().size(), 1u);
    EXPECT_NE(log.errorLines()[0].find("Argument list too long"), std::string::npos) << log.errorLines()[0];

    const fs::path folder = dir / "a-folder";  // passes the executable check, fails exec with EACCES
    fs::create_directories(folder);
    DesktopLinkOpener broken(folder.string());
    EXPECT_FALSE(broken.open("https://example.test/"));
    EXPECT_TRUE(broken.openedLinks().empty());

    EXPECT_TRUE(opener.open("https://example.test/ok"));
    EXPECT_EQ(receivedArgs(), "https://example.test/ok\n");
    EXPECT_EQ(opener.openedLinks(), std::vector<std::string>{"https://example.test/ok"});
}

TEST(PlatformServicesTest, ReachabilityAsksTheProbeAtMostOnceASecondUnlessOverridden) {
    bool up = false;
    int asked = 0;
    double now = 100.0;
    NetworkReachability network([&] { return ++asked, up; }, [&] { return now; });
    EXPECT_FALSE(network.reachable());
    up = true;
    now += 0.5;
    EXPECT_FALSE(network.reachable()) << "an answer is kept for a second";
    EXPECT_EQ(asked, 1);
    now += 0.5;
    EXPECT_TRUE(network.reachable()) << "a second later the probe is asked again";
    EXPECT_EQ(asked, 2);
    network.setOverride(false);
    EXPECT_FALSE(network.reachable());
    network.setOverride(std::nullopt);
    EXPECT_TRUE(network.reachable());
    now -= 10.0;  // a clock that went back does not freeze the answer
    up = false;
    EXPECT_FALSE(network.reachable());
}

TEST(PlatformServicesTest, InterfaceProbeSeesNoNetworkWhereOnlyLoopbackExists) {
    // A child in a fresh network namespace has only a loopback interface, and it is down.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (unshare(CLONE_NEWNET) != 0) _exit(77);
        _exit(NetworkReachability::probeInterfaces() ? 1 : 0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no permission to create a network namespace";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "an isolated namespace must read as unreachable";
}

}  // namespace
}  // namespace eng
