// The program from its start scene against a local remote-configuration
// server, as a player's first run would go: consent, menu, the Test Course
// played and won by the autoplay bot. The server must see the fetch, the
// served interstitial priority must pick the network asked first for the
// interstitial the loader requests on the menu → level load, and
// analytics.jsonl must hold the level's progression and the win's coins.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/ProgramRun.h"
#include "tests/support/TempDir.h"

namespace {

using testsupport::ProgramRun;

ProgramRun runSkyrace(const std::string& arguments) { return testsupport::runProgram(SKYRACE_EXE, arguments); }

std::vector<std::string> linesStartingWith(const std::string& output, const std::string& lead) {
    std::vector<std::string> found;
    std::size_t start = 0;
    while (start < output.size()) {
        const std::size_t end = output.find('\n', start);
        const std::string line = output.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // The debug log prefixes its lines; the message follows the last "] ".
        const std::size_t at = line.find(lead);
        if (at != std::string::npos && (at == 0 || line.compare(at - 2, 2, "] ") == 0)) found.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return found;
}

class ServedConfig {
public:
    explicit ServedConfig(std::string body) : body_(std::move(body)) {
        server_.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
            ++requests_;
            res.set_content(body_, "application/json");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~ServedConfig() {
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }
    int requests() const { return requests_; }

private:
    std::string body_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    std::atomic<int> requests_ = 0;
};

struct Priority {
    int value;
    const char* first;  // the network whose interstitial shows
    const char* other;
};

class ServicesRun : public ::testing::TestWithParam<Priority> {};

TEST_P(ServicesRun, FromTheStartSceneTheServedPriorityPicksTheInterstitialNetwork) {
    const Priority p = GetParam();
    ServedConfig server("{\"AdsPriority_Interstitial\": " + std::to_string(p.value) + ", \"AppOpen\": false}");
    testsupport::TempDir dir;
    const ProgramRun run = runSkyrace("--headless --autoplay --admob-fill 1 --max-fill 1 --data-dir \"" + dir.path().string() +
                               "\" --remote-config " + server.url());
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("\"result\":\"win\""), std::string::npos) << run.output;
    EXPECT_EQ(server.requests(), 1);
    EXPECT_EQ(linesStartingWith(run.output, " ---- InitializeRemoteConfigAsync: ").size(), 1u);

    // Two interstitials in the run: the loader's on every load after the
    // first (splash → menu, menu → level).
    EXPECT_EQ(linesStartingWith(run.output, "show initersitjiotji").size(), 2u) << run.output;
    EXPECT_EQ(linesStartingWith(run.output, std::string(p.first) + ": showing interstitial").size(), 2u) << run.output;
    EXPECT_TRUE(linesStartingWith(run.output, std::string(p.other) + ": showing interstitial").empty()) << run.output;

    std::vector<std::string> progression;
    int resources = 0;
    std::ifstream in(dir.path() / "analytics.jsonl");
    ASSERT_TRUE(in) << "no analytics.jsonl";
    for (std::string line; std::getline(in, line);) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event.at("service") != "gameanalytics") continue;
        if (event.at("name") == "progression") progression.push_back(event.at("fields").at("status"));
        if (event.at("name") == "resource" && event.at("fields").at("itemType") == "Victory") ++resources;
    }
    EXPECT_EQ(progression, (std::vector<std::string>{"Start", "Complete"}));
    EXPECT_EQ(resources, 1);
}

INSTANTIATE_TEST_SUITE_P(Priorities, ServicesRun,
                         ::testing::Values(Priority{2, "APPLOVIN", "ADMOB"}, Priority{1, "ADMOB", "APPLOVIN"}),
                         [](const auto& info) { return info.param.value == 2 ? "AppLovinFirst" : "AdMobFirst"; });

}  // namespace
