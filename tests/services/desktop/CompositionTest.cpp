// The composition of the outside services: every SDK registered in the
// engine's services slot under the interface the game looks up, the command
// line's network override and remote-configuration address reaching the
// services, analytics lines in the data directory, and a teardown with work
// still in flight.
#include <httplib.h>

#include <fstream>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/platform/JavaBridge.h"
#include "engine/platform/PlatformServices.h"
#include "services/ads/sdk/applovin/MaxSdk.h"
#include "services/ads/sdk/gma/MobileAds.h"
#include "services/analytics/sdk/firebase/FirebaseAnalytics.h"
#include "services/analytics/sdk/firebase/FirebaseApp.h"
#include "services/analytics/sdk/gameanalytics/GameAnalytics.h"
#include "services/remoteconfig/sdk/RemoteConfigService.h"
#include "tests/services/desktop/DesktopTestSupport.h"

namespace desktoptest {
namespace {

// An HTTP server on 127.0.0.1 serving one JSON body at one path.
class ConfigServer {
public:
    // Binding comes before the thread starts, so port_ is set by the time the constructor returns
    // and url() can use it. The loop below then waits for the accept loop, so a test can send its
    // first request straight away.
    ConfigServer(const std::string& path, const std::string& body) {
        // The body is captured by value because the handler runs on the server's threads after the
        // constructor's reference arguments may have gone.
        server_.Get(path, [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "application/json");
        });
        // The system picks a free port, so test processes running side by side do not collide on a
        // fixed one.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // listen_after_bind() blocks until the server is stopped, so it needs a thread of its own.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // stop() makes listen_after_bind() return, which lets join() finish. Without the join,
    // destroying a joinable std::thread would end the process.
    ~ConfigServer() {
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

// Parses one JSON document per line, in file order. A file that cannot be opened gives an empty
// vector, while a blank or malformed line makes parse() throw and so fails the calling test.
std::vector<nlohmann::json> readLines(const std::filesystem::path& file) {
    std::vector<nlohmann::json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
}

using CompositionTest = DesktopServicesTest;

TEST_F(CompositionTest, EverySdkIsRegisteredUnderTheInterfaceTheGameLooksUp) {
    start(headlessOptions());
    app::OutsideServices& s = *services;
    EXPECT_EQ(engine->service<app::OutsideServices>(), &s);
    // The lookup is by interface type, so the concrete service is cast to that interface and both
    // sides compare the same base-class address.
    EXPECT_EQ(engine->service<gma::MobileAds>(), static_cast<gma::MobileAds*>(&s.mobileAds()));
    EXPECT_EQ(engine->service<applovin::MaxSdk>(), static_cast<applovin::MaxSdk*>(&s.maxSdk()));
    EXPECT_EQ(engine->service<firebase::FirebaseApp>(), static_cast<firebase::FirebaseApp*>(&s.firebaseApp()));
    EXPECT_EQ(engine->service<firebase::FirebaseAnalytics>(),
              static_cast<firebase::FirebaseAnalytics*>(&s.firebaseAnalytics()));
    EXPECT_EQ(engine->service<gameanalytics::GameAnalytics>(),
              static_cast<gameanalytics::GameAnalytics*>(&s.gameAnalytics()));
    EXPECT_EQ(engine->service<remoteconfig::RemoteConfigService>(),
              static_cast<remoteconfig::RemoteConfigService*>(&s.remoteConfig()));
    EXPECT_EQ(engine->service<eng::JavaBridge>(), static_cast<eng::JavaBridge*>(&s.javaBridge()));
    EXPECT_EQ(engine->service<eng::PlatformServices>(), &s.platform());
    EXPECT_NE(engine->system<app::OutsideServicesSystem>(), nullptr);
    EXPECT_NE(overlay, nullptr);

    // The registered bridge answers the memory check's first question from this machine.
    eng::JavaBridge& bridge = *engine->service<eng::JavaBridge>();
    // The dollar sign is Java's binary name for a nested class, here VERSION inside Build.
    const auto version = bridge.FindClass("android.os.Build$VERSION");
    ASSERT_TRUE(version.ok());
    // A failed read becomes 0 through valueOr, so it shows up as a mismatch with 34.
    EXPECT_EQ(bridge.GetStatic<std::int32_t>(version.value(), "SDK_INT").valueOr(0), 34);

    // A second install keeps the first services (the game may hold them already).
    eng::LogCapture log;
    EXPECT_EQ(&app::OutsideServices::install(*engine, app::OutsideServices::settingsFrom(headlessOptions(), dir.path())),
              &s);
    EXPECT_EQ(engine->service<gma::MobileAds>(), static_cast<gma::MobileAds*>(&s.mobileAds()));
    // The capture began after the first install, so this one error line belongs to the second.
    EXPECT_EQ(log.errorLines().size(), 1u);
}

TEST_F(CompositionTest, TheNetworkOptionOverridesTheReachabilityProbe) {
    // Each pass calls start(), which destroys the previous engine, so the service has to be looked
    // up again after it.
    for (const bool on : {true, false}) {
        app::Options options = headlessOptions();
        options.networkReachable = on;
        start(options);
        EXPECT_EQ(engine->service<eng::PlatformServices>()->networkReachable(), on) << "--network " << (on ? "on" : "off");
        EXPECT_FALSE(engine->service<eng::PlatformServices>()->config().openLinksOnDesktop)
            << "a headless run only records links";
    }
}

TEST_F(CompositionTest, TheRemoteConfigurationComesFromTheAddressOnTheCommandLineInsideAFrame) {
    ConfigServer server("/config.json", R"({"EnableAllAds": false, "AdsPriority_Reward": 2})");
    app::Options options = headlessOptions();
    options.remoteConfigUrl = server.url("/config.json");
    start(options);

    remoteconfig::RemoteConfigService& rc = *engine->service<remoteconfig::RemoteConfigService>();
    bool initialised = false, signedIn = false;
    std::optional<remoteconfig::ConfigResponse> response;
    bool responseInFrame = false;
    std::thread::id responseThread;
    // Subscribed before the fetch is requested so that the result cannot be missed. The flag and
    // thread id are taken inside the callback because insideFrame is back to false once frame()
    // returns.
    rc.FetchCompleted.subscribe([&](const remoteconfig::ConfigResponse& r) {
        response = r;
        responseInFrame = insideFrame;
        responseThread = std::this_thread::get_id();
    });
    // Initialise, sign in and fetch run strictly in turn: each step is waited for with runUntil,
    // which keeps stepping frames, before the next is requested.
    rc.InitializeAsync([&](const remoteconfig::AsyncResult& r) { initialised = r.ok; });
    ASSERT_TRUE(runUntil([&] { return initialised; }));
    rc.SignInAnonymouslyAsync([&](const remoteconfig::AsyncResult& r) { signedIn = r.ok; });
    ASSERT_TRUE(runUntil([&] { return signedIn; }));
    rc.FetchConfigs({}, {});
    ASSERT_TRUE(runUntil([&] { return response.has_value(); })) << "the fetch never completed";

    EXPECT_EQ(response->status, remoteconfig::ConfigRequestStatus::Success) << response->error;
    EXPECT_TRUE(responseInFrame);
    EXPECT_EQ(responseThread, mainThread);
    // The fallbacks differ from the served values (true against false, and 1 against 2 below), so
    // a missing key cannot pass for a received one.
    EXPECT_FALSE(rc.appConfig().GetBool("EnableAllAds", true));
    EXPECT_EQ(rc.appConfig().GetInt("AdsPriority_Reward", 1), 2);
}

TEST_F(CompositionTest, AnalyticsOfBothServicesLandInTheDataDirectory) {
    start(headlessOptions());
    const std::filesystem::path file = dir.path() / "analytics.jsonl";
    EXPECT_EQ(services->analyticsFile(), file);

    // Empty until the callback runs, which keeps "no answer yet" apart from any status value.
    std::optional<firebase::DependencyStatus> status;
    engine->service<firebase::FirebaseApp>()->CheckAndFixDependenciesAsync(
        [&](firebase::DependencyStatus s) { status = s; });
    ASSERT_TRUE(runUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, firebase::DependencyStatus::Available);

    engine->service<firebase::FirebaseAnalytics>()->LogEvent("level_start", "level", "3");
    auto& ga = *engine->service<gameanalytics::GameAnalytics>();
    ga.Initialize();
    ga.NewDesignEvent("PrivacyPolicySet");

    // No frame runs between the events and this read, so both lines must be in the file when the
    // logging calls return. The expected count of two also means that Initialize() writes no line
    // of its own.
    const std::vector<nlohmann::json> lines = readLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["service"], "firebase");
    EXPECT_EQ(lines[0]["name"], "level_start");
    // A braced list of pairs that start with a string becomes a JSON object, here {"level": "3"},
    // with the value kept as a string and not a number.
    EXPECT_EQ(lines[0]["fields"], nlohmann::json({{"level", "3"}}));
    EXPECT_EQ(lines[1]["service"], "gameanalytics");
    EXPECT_EQ(lines[1]["name"], "design");
    EXPECT_EQ(lines[1]["fields"], nlohmann::json({{"eventId", "PrivacyPolicySet"}}));
}

TEST_F(CompositionTest, ADataDirectoryThatCannotBeMadeIsLoggedAndFirebaseReportsItUnavailable) {
    const std::filesystem::path blocked = dir.path() / "not-a-folder";
    // The temporary stream closes at the end of this statement, so a regular file already occupies
    // the path when the services try to use it as a directory.
    std::ofstream(blocked) << "a file where the data directory should be";
    // Capturing starts before start() because the error is expected while the services are being
    // installed.
    eng::LogCapture log;
    app::OutsideServices::Settings settings = app::OutsideServices::settingsFrom(headlessOptions(), blocked);
    // Uses the Settings overload, since the Options one would put the data directory at dir.path()
    // instead of the blocked path.
    start(settings);
    EXPECT_FALSE(log.errorLines().empty());

    std::optional<firebase::DependencyStatus> status;
    engine->service<firebase::FirebaseApp>()->CheckAndFixDependenciesAsync(
        [&](firebase::DependencyStatus s) { status = s; });
    ASSERT_TRUE(runUntil([&] { return status.has_value(); }));
    EXPECT_EQ(*status, firebase::DependencyStatus::UnavailableOther);
    // There is nothing to assert here: an exception leaving this call would fail the test by
    // itself.
    engine->service<firebase::FirebaseAnalytics>()->LogEvent("level_start");  // logged, never thrown
}

TEST_F(CompositionTest, TheEngineGoesDownCleanlyWithLoadsChecksAndFetchesInFlight) {
    // Workers still running and results still queued when the engine goes:
    // each SDK must stop its workers before the queue they post to is gone
    // (the sanitizer build sees any use of a destroyed queue or service), and
    // nothing may run the game's callbacks on the way down.
    ConfigServer server("/config.json", R"({"EnableAllAds": false})");
    app::Options options = headlessOptions();
    options.remoteConfigUrl = server.url("/config.json");
    options.admobLatency = 0;
    start(options);
    bool initialised = false;
    auto& rc = *engine->service<remoteconfig::RemoteConfigService>();
    rc.InitializeAsync([&](const auto&) { initialised = true; });
    // Initialisation is completed first so that the fetch below is really under way at teardown.
    ASSERT_TRUE(runUntil([&] { return initialised; }));

    // Shared by the four callbacks below. No frame is stepped after they are handed over, so a
    // count above zero would mean one ran during its request or during the teardown.
    int callbacks = 0;
    rc.FetchCompleted.subscribe([&](const auto&) { ++callbacks; });
    rc.FetchConfigs({}, {});
    engine->service<firebase::FirebaseApp>()->CheckAndFixDependenciesAsync([&](auto) { ++callbacks; });
    engine->service<gma::MobileAds>()->Initialize([&](const gma::InitializationStatus&) { ++callbacks; });
    engine->service<gma::MobileAds>()->LoadInterstitialAd(gma::kTestInterstitialUnit, {},
                                                          [&](auto, const auto&) { ++callbacks; });
    // Destroyed here and not left to TearDown, while the counter the callbacks refer to and the
    // local server both still exist. The rc reference must not be used after this.
    engine.reset();
    EXPECT_EQ(callbacks, 0);
}

}  // namespace
}  // namespace desktoptest
