// The game's own layer as the start scene carries it, over the desktop SDKs
// the program installs: the logger opens once Firebase is ready
// ("first_open" in analytics.jsonl), GameAnalytics takes events once the
// consent panel has started it, RemoteCheck asks the configured server and
// writes the switches, the ad handler registers with the shipped settings.
#include <httplib.h>

#include <atomic>
#include <fstream>
#include <tuple>

#include <nlohmann/json.hpp>

#include "content/ContentLibrary.h"
#include "content/GameServicesBuilder.h"
#include "engine/core/Lifetime.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdsHandler.h"
#include "services/analytics/FBAnalytics.h"
#include "services/analytics/sdk/gameanalytics/GameAnalytics.h"
#include "tests/services/desktop/DesktopTestSupport.h"

namespace desktoptest {
namespace {

class GameServicesTest : public DesktopServicesTest {
protected:
    void SetUp() override {
        DesktopServicesTest::SetUp();
        eng::StaticLifetimes::resetAll();
    }
    void TearDown() override {
        DesktopServicesTest::TearDown();
        eng::StaticLifetimes::resetAll();
    }
    // The SDKs, then the services objects of the start scene with the shipped
    // ad settings, and GameAnalytics started as the consent panel starts it.
    void startGame(const app::Options& options) {
        start(options);
        const auto library = content::ContentLibrary::load(std::filesystem::path(SKYRACE_SOURCE_DIR) / "content/data");
        content::GameServicesBuilder::build(engine->scenes().createActiveScene("Start"), library->adsSettings());
        engine->service<gameanalytics::GameAnalytics>()->Initialize();
    }
    std::vector<std::string> analyticsNames() {
        std::vector<std::string> names;
        std::ifstream in(dir.path() / "analytics.jsonl");
        for (std::string line; std::getline(in, line);) names.push_back(nlohmann::json::parse(line).at("name"));
        return names;
    }
};

TEST_F(GameServicesTest, TheProgramStartsTheGameLayer) {
    std::atomic<int> requests = 0;
    httplib::Server server;
    server.Get("/config", [&](const httplib::Request&, httplib::Response& res) {
        ++requests;
        res.set_content(R"({"AdsPriority_Interstitial": 2})", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    app::Options options = headlessOptions();
    options.remoteConfigUrl = "http://127.0.0.1:" + std::to_string(port) + "/config";
    eng::LogCapture log;
    startGame(options);
    ASSERT_TRUE(runUntil([&] { return services::AdsHandler::AdsPriority_Interstitial.value() == 2; }))
        << "the remote switches were never written";
    EXPECT_EQ(requests.load(), 1);
    ASSERT_TRUE(runUntil([&] { return services::FBAnalytics::fbStatus.value(); }));
    EXPECT_TRUE(services::FBAnalytics::Instance.get());
    EXPECT_TRUE(services::AdsHandler::Singleton.get()) << "registered with the shipped settings";
    engine->service<gameanalytics::GameAnalytics>()->NewDesignEvent("Play");
    EXPECT_EQ(analyticsNames(), (std::vector<std::string>{"first_open", "design"}));
    EXPECT_FALSE(log.contains("GAMEANALYTICS: design event before Initialize dropped"));
    server.stop();
    thread.join();
}

// The served interstitial priority decides which desktop network is asked
// first for the next interstitial, as the debug log shows.
TEST_F(GameServicesTest, TheServedInterstitialPriorityPicksTheNetworkAskedFirst) {
    for (const auto& [priority, first, other] : {std::tuple{2, "APPLOVIN: showing interstitial", "ADMOB: showing interstitial"},
                                                 std::tuple{1, "ADMOB: showing interstitial", "APPLOVIN: showing interstitial"}}) {
        SCOPED_TRACE(priority);
        eng::StaticLifetimes::resetAll();
        httplib::Server server;
        const std::string body = "{\"AdsPriority_Interstitial\": " + std::to_string(priority) + ", \"AppOpen\": false}";
        server.Get("/config", [&](const httplib::Request&, httplib::Response& res) { res.set_content(body, "application/json"); });
        const int port = server.bind_to_any_port("127.0.0.1");
        std::thread thread([&] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

        app::Options options = headlessOptions();
        options.admobLatency = 0;
        options.maxLatency = 0;
        options.remoteConfigUrl = "http://127.0.0.1:" + std::to_string(port) + "/config";
        eng::LogCapture log;
        startGame(options);
        ASSERT_TRUE(runUntil([&] { return log.contains(" ---- InitializeRemoteConfigAsync: True"); }));
        runFor(3.0);  // both networks started and their first interstitials loaded
        services::AdManager::ShowInterstitial();
        frame();
        int firstLines = 0, otherLines = 0;
        for (const auto& line : log.debugLines()) {
            firstLines += line.starts_with(first);
            otherLines += line.starts_with(other);
        }
        EXPECT_EQ(firstLines, 1);
        EXPECT_EQ(otherLines, 0);
        EXPECT_TRUE(log.contains("show initersitjiotji"));
        engine.reset();
        server.stop();
        thread.join();
    }
}

}  // namespace
}  // namespace desktoptest
