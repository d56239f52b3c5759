// The desktop remote configuration service against a real HTTP server on
// 127.0.0.1: a good payload, a server that is down, one slower than the
// timeout, an HTTP error, bodies that are not a JSON object, values of the
// wrong type; a hostile server (an endless body, a huge one, one nested
// 200,000 deep, an address of 30,000 characters); and the local start-up,
// sign-in and internet probe.
#include "LoopbackServer.h"
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "services/remoteconfig/sdk/DesktopRemoteConfig.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using remoteconfig::ConfigRequestStatus;

// Builds a well-formed object whose "k" holds arrays nested depth deep; nested(2) gives
// {"EnableAllAds": false, "k": [[]]}. As the JSON is valid, only a limit on depth can reject it.
std::string nested(std::size_t depth) {
    return "{\"EnableAllAds\": false, \"k\": " + std::string(depth, '[') + std::string(depth, ']') + "}";
}

// The bodies here mostly set EnableAllAds to false while the tests read it with the default true,
// so a value taken from a body that should be rejected would show. That is why /error carries a
// valid object along with its status 500. In /nestedvalues a key is repeated, first true and then
// null, and a top-level name returns inside a nested object; /types gives the known keys values of
// unfitting types.
const std::map<std::string, sdktest::Route> kRoutes = {
    {"/deep", {200, nested(200000)}},
    {"/huge", {200, "{\"EnableAllAds\": false, \"pad\": \"" + std::string(50u << 20, 'x') + "\"}"}},
    {"/nestedvalues", {200, R"({"EnableAllAds": false, "AdsPriority_Banner": 3, "o": {"AdsPriority_Banner": 4},
                               "a": [1, {"x": 2}], "AppOpen": true, "AppOpen": null, "s": "text"})"}},
    {"/config", {200, R"({"EnableAllAds": false, "AppOpen": true, "AdsPriority_Banner": 3, "AdsPriority_MREC": 2})"}},
    {"/error", {500, R"({"EnableAllAds": false})"}},
    {"/malformed", {200, R"({"EnableAllAds": fal)"}},
    {"/array", {200, R"([{"EnableAllAds": false}])"}},
    {"/types", {200, R"({"EnableAllAds": "false", "AppOpen": 0, "AdsPriority_Banner": 2.5,
                         "AdsPriority_MREC": "2", "AdsPriority_Reward": 4294967296, "AdsPriority_Interstitial": -2,
                         "Collapsible_Banner": null, "EnableTestIDS": [true]})"}},
};

class RemoteConfigTest : public ::testing::Test {
protected:
    void SetUp() override { eng::Log::setConsoleEnabled(false); }

    // Makes a fresh service with an empty configuration on the fixture's queue. The timeout is in
    // seconds; a test passes a short one to provoke it or a long one to keep it out of the way.
    std::unique_ptr<remoteconfig::DesktopRemoteConfig> service(const std::string& url, double timeout = 2.0) {
        return std::make_unique<remoteconfig::DesktopRemoteConfig>(
            queue, remoteconfig::DesktopRemoteConfigSettings{url, timeout, 0.5, 3});
    }

    // Fetches and runs frames (drains) until the fetch-completed event arrives.
    std::optional<remoteconfig::ConfigResponse> fetch(remoteconfig::RemoteConfigService& rc) {
        std::optional<remoteconfig::ConfigResponse> response;
        // Subscribed before the fetch starts, so the event can't be missed.
        const int id = rc.FetchCompleted.subscribe([&](const remoteconfig::ConfigResponse& r) { response = r; });
        rc.FetchConfigs({}, {});
        // Drains on each try, since the event is delivered only by a drain. If the wait gives up,
        // response stays empty and that is what the caller gets.
        sdktest::waitUntil([&] {
            queue.drain();
            return response.has_value();
        });
        // The callback refers to the local response, so it must be gone before this method
        // returns; the same service may be fetched from again.
        rc.FetchCompleted.unsubscribe(id);
        return response;
    }

    eng::LogCapture log;
    // Declared before the server, and the services are locals of the test bodies, so a service is
    // destroyed while the queue and the server still exist.
    eng::DispatchQueue queue;
    sdktest::LoopbackServer server{kRoutes};
};

TEST_F(RemoteConfigTest, AGoodPayloadIsReadByKey) {
    auto rc = service(server.url("/config"));
    const auto response = fetch(*rc);
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, ConfigRequestStatus::Success);
    EXPECT_EQ(response->requestOrigin, remoteconfig::ConfigOrigin::Remote);
    const auto& config = rc->appConfig();
    EXPECT_FALSE(config.GetBool("EnableAllAds", true));
    EXPECT_TRUE(config.GetBool("AppOpen", false));
    EXPECT_EQ(config.GetInt("AdsPriority_Banner", 1), 3);
    EXPECT_EQ(config.GetInt("AdsPriority_MREC", 1), 2);
    // The payload has neither this key nor EnableTestIDS, and its absence is no error: the fetch
    // still counts as a success.
    EXPECT_EQ(config.GetInt("AdsPriority_Reward", 1), 1) << "an absent key reads as its default";
    EXPECT_FALSE(config.GetBool("EnableTestIDS", false));
}

TEST_F(RemoteConfigTest, EveryFailureCompletesWithAnEmptyConfiguration) {
    // Covers failures at each stage: the address, the connection, the wait for an answer, the
    // status and the body. In "/slow" the answer is held back for up to ten seconds, so a timeout
    // of 0.3 s runs out first.
    const struct {
        std::string name;
        std::string url;
        double timeout;
        std::string error;
    } cases[] = {
        {"server down", "http://127.0.0.1:" + std::to_string(sdktest::closedLoopbackPort()) + "/config", 2.0,
         "request failed: Connection"},
        {"slower than the timeout", server.url("/slow"), 0.3, "request failed: Read"},
        {"HTTP 500", server.url("/error"), 2.0, "HTTP status 500"},
        {"malformed JSON", server.url("/malformed"), 2.0, "the body is not JSON"},
        {"not an object", server.url("/array"), 2.0, "the body is not a JSON object"},
        {"no address", "", 2.0, "no remote configuration address is set"},
        {"not an http address", "ftp://127.0.0.1/config", 2.0, "not an http address: ftp://127.0.0.1/config"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto rc = service(c.url, c.timeout);
        // Clears the lines of the previous case, so the count below belongs to this fetch alone.
        log.clear();
        const auto response = fetch(*rc);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, ConfigRequestStatus::Failed);
        // The origin tells the game that it is running on defaults, even though the request went
        // to a remote address.
        EXPECT_EQ(response->requestOrigin, remoteconfig::ConfigOrigin::Default);
        // Compares only the beginning, which leaves room for further detail after "request failed:
        // Connection" or "request failed: Read".
        EXPECT_TRUE(response->error.starts_with(c.error)) << response->error;
        EXPECT_TRUE(rc->appConfig().values().empty());
        // Read with the default true, because the failing bodies that contain the key set it to
        // false.
        EXPECT_TRUE(rc->appConfig().GetBool("EnableAllAds", true));
        EXPECT_EQ(rc->appConfig().GetInt("AdsPriority_Banner", 1), 1);
        EXPECT_EQ(log.errorLines().size(), 1u);
    }
}

TEST_F(RemoteConfigTest, AHostileServerEndsInDefaultsWithOneErrorLine) {
    // No route matches this path, yet the expected status is 414 and not 404: the server refuses
    // the address for its length before it looks for a route.
    const std::string longUrl = server.url("/" + std::string(30000, 'a'));
    // The limits are told apart by their error text. The deep body has about 400,000 characters,
    // well below the 1,048,576 bytes allowed, so it gets past the size limit and fails on its
    // nesting. The endless body can only end through the size limit or the timeout, and the text
    // shows that it was the size.
    const struct {
        std::string name;
        std::string url;
        std::string error;
    } cases[] = {
        {"an endless body", server.url("/endless"), "the body is larger than 1048576 bytes"},
        {"a 50 MB body", server.url("/huge"), "the body is larger than 1048576 bytes"},
        {"nested 200,000 deep", server.url("/deep"), "the body nests deeper than 64 levels"},
        {"an address of 30,000 characters", longUrl, "HTTP status 414"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Five seconds leave time for the size and depth limits to act before the timeout would.
        auto rc = service(c.url, 5.0);
        log.clear();
        const auto response = fetch(*rc);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, ConfigRequestStatus::Failed);
        EXPECT_EQ(response->error, c.error);
        EXPECT_TRUE(rc->appConfig().values().empty());
        EXPECT_TRUE(rc->appConfig().GetBool("EnableAllAds", true));
        ASSERT_EQ(log.errorLines().size(), 1u);
        // The long address alone has over 30,000 characters, so it can't be written to the log in
        // full.
        EXPECT_LT(log.errorLines()[0].size(), 400u) << "the line stays readable";
    }
}

TEST_F(RemoteConfigTest, OnlyTheTopLevelScalarsReachTheConfiguration) {
    auto rc = service(server.url("/nestedvalues"));
    ASSERT_EQ(fetch(*rc)->status, ConfigRequestStatus::Success);
    const auto& values = rc->appConfig().values();
    // Six different keys stand at the top level. The object "o", the array "a" and AppOpen, whose
    // last value is null, drop out, which leaves three.
    EXPECT_EQ(values.size(), 3u) << "EnableAllAds, AdsPriority_Banner and s";
    EXPECT_FALSE(rc->appConfig().GetBool("EnableAllAds", true));
    EXPECT_EQ(rc->appConfig().GetInt("AdsPriority_Banner", 1), 3) << "a nested key of the same name is not read";
    EXPECT_TRUE(rc->appConfig().GetBool("AppOpen", true)) << "a later null takes the key away";
    EXPECT_FALSE(rc->appConfig().HasKey("o"));
    EXPECT_FALSE(rc->appConfig().HasKey("a"));
}

TEST(HttpAddressTest, AddressesAreParsedInOnePass) {
    // The accepted rows show what parse fills in: port 80 for http, 443 for https and "/" for a
    // missing path, with a query kept as part of the path. A written port must lie between 1 and
    // 65535, so 65535 passes while 0, 65536 and an empty one are refused. The rows of 30,000
    // characters check that length alone is no reason to refuse, and that a space at the very end
    // is still found.
    const struct {
        std::string url;
        bool ok;
        std::string host;
        int port;
        std::string path;
    } cases[] = {
        {"http://127.0.0.1:8080/config?x=1", true, "127.0.0.1", 8080, "/config?x=1"},
        {"http://example.org", true, "example.org", 80, "/"},
        {"https://a-b.example.org/c", true, "a-b.example.org", 443, "/c"},
        {"http://host:65535", true, "host", 65535, "/"},
        {"http://host:65536/", false, "", 0, ""},
        {"http://host:0/", false, "", 0, ""},
        {"http://host:/", false, "", 0, ""},
        {"http://host:123456/", false, "", 0, ""},
        {"http:///path", false, "", 0, ""},
        {"http://ho st/", false, "", 0, ""},
        {"http://host/a b", false, "", 0, ""},
        {"http://host/a#frag", false, "", 0, ""},
        {"http://host?x", false, "", 0, ""},
        {"ftp://host/", false, "", 0, ""},
        {"", false, "", 0, ""},
        {"http://h/" + std::string(30000, 'a'), true, "h", 80, "/" + std::string(30000, 'a')},
        {"http://" + std::string(30000, 'a') + "/", true, std::string(30000, 'a'), 80, "/"},
        {"http://h/" + std::string(30000, 'a') + " ", false, "", 0, ""},
    };
    for (const auto& c : cases) {
        // The trace shows at most 40 characters, as some rows hold 30,000.
        SCOPED_TRACE(c.url.substr(0, 40));
        const auto address = remoteconfig::HttpAddress::parse(c.url);
        // Fatal, because the lines below dereference the address.
        ASSERT_EQ(address.has_value(), c.ok);
        // A refused address has no parts to compare.
        if (!c.ok) continue;
        EXPECT_EQ(address->host, c.host);
        EXPECT_EQ(address->port, c.port);
        EXPECT_EQ(address->path, c.path);
    }
}

TEST_F(RemoteConfigTest, AFailedFetchAfterAGoodOneLeavesOnlyDefaults) {
    auto rc = service(server.url("/once"));
    EXPECT_EQ(fetch(*rc)->status, ConfigRequestStatus::Success);
    // Confirms that the first answer took effect; without this the last check would also pass if
    // nothing had ever been loaded.
    EXPECT_FALSE(rc->appConfig().GetBool("EnableAllAds", true));
    // The route answers with status 500 from the second request on. The earlier values are dropped
    // rather than kept, so EnableAllAds goes from false back to its default.
    EXPECT_EQ(fetch(*rc)->status, ConfigRequestStatus::Failed);
    EXPECT_TRUE(rc->appConfig().GetBool("EnableAllAds", true));
}

TEST_F(RemoteConfigTest, KeysOfTheWrongTypeReadAsTheirDefaults) {
    auto rc = service(server.url("/types"));
    ASSERT_EQ(fetch(*rc)->status, ConfigRequestStatus::Success);
    const auto& config = rc->appConfig();
    const struct {
        const char* key;
        bool boolDefault;
    } bools[] = {{"EnableAllAds", true}, {"AppOpen", true}, {"Collapsible_Banner", false}, {"EnableTestIDS", false}};
    // Reads each key with both defaults. A value that was converted would give the same answer
    // twice and fail one of the two: AppOpen is 0, and read as false it would not match the
    // default true.
    for (const auto& b : bools) {
        EXPECT_EQ(config.GetBool(b.key, b.boolDefault), b.boolDefault) << b.key;
        EXPECT_EQ(config.GetBool(b.key, !b.boolDefault), !b.boolDefault) << b.key;
    }
    EXPECT_EQ(config.GetInt("AdsPriority_Banner", 1), 1) << "2.5 is not an int";
    EXPECT_EQ(config.GetInt("AdsPriority_MREC", 1), 1) << "\"2\" is not an int";
    // The value 4294967296 is 2 to the power of 32; cut down to 32 bits it would read as 0 instead
    // of the default 1.
    EXPECT_EQ(config.GetInt("AdsPriority_Reward", 1), 1) << "outside the 32-bit range";
    EXPECT_EQ(config.GetInt("AdsPriority_Interstitial", 1), -2) << "a negative int is an int";
}

TEST_F(RemoteConfigTest, SignInNeedsThePlatformAndGivesAnAnonymousPlayer) {
    auto rc = service(server.url("/config"));
    std::vector<remoteconfig::AsyncResult> results;
    auto record = [&](const remoteconfig::AsyncResult& r) { results.push_back(r); };
    // Signing in before InitializeAsync is refused through the callback, at the drain, like a
    // normal result.
    rc->SignInAnonymouslyAsync(record);
    queue.drain();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_FALSE(results[0].ok);
    EXPECT_FALSE(rc->IsSignedIn());

    rc->InitializeAsync(record);
    // Called without a drain in between: the start-up was queued first and completes first, so the
    // sign-in finds it done. The results follow that order, with index 1 for the start-up and
    // index 2 for the sign-in.
    rc->SignInAnonymouslyAsync(record);
    EXPECT_FALSE(rc->IsSignedIn()) << "completes at the drain";
    queue.drain();
    ASSERT_EQ(results.size(), 3u);
    EXPECT_TRUE(results[1].ok && results[2].ok);
    EXPECT_TRUE(rc->IsSignedIn());
    EXPECT_EQ(rc->playerId().size(), 24u);
    // The id consists of lower-case hexadecimal digits only; npos means that no other character
    // was found.
    EXPECT_EQ(rc->playerId().find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST_F(RemoteConfigTest, TheInternetProbeAsksTheConfiguredHost) {
    // The probe answers directly through its return value, so no drain is needed.
    EXPECT_TRUE(service(server.url("/config"))->CheckForInternetConnection());
    EXPECT_FALSE(service("http://127.0.0.1:" + std::to_string(sdktest::closedLoopbackPort()) + "/")
                     ->CheckForInternetConnection());
    // With no address set there is no host to ask, and the answer is false.
    EXPECT_FALSE(service("")->CheckForInternetConnection());
}

TEST_F(RemoteConfigTest, AwaitingTheFetchesPutsTheirResultsInTheNextDrain) {
    auto rc = service(server.url("/config"));
    std::optional<remoteconfig::ConfigResponse> response;
    rc->FetchCompleted.subscribe([&](const remoteconfig::ConfigResponse& r) { response = r; });
    for (int round = 0; round < 3; ++round) {  // and again once the first workers are gone
        // Emptied in each round, so a response left from the round before can't satisfy the check.
        response.reset();
        rc->FetchConfigs({}, {});
        // Blocks until the fetch has put its result in the queue. The single drain that follows is
        // then enough, where the fetch helper has to poll.
        rc->awaitFetches();
        queue.drain();
        ASSERT_TRUE(response) << "round " << round;
        EXPECT_EQ(response->status, ConfigRequestStatus::Success);
    }
    EXPECT_EQ(rc->appConfig().GetInt("AdsPriority_Banner", 1), 3);
    rc->awaitFetches();  // nothing under way: returns at once
}

TEST_F(RemoteConfigTest, DestroyingTheServiceCutsOffAFetchAndDropsItsResult) {
    // The server holds its answer back for up to ten seconds, so the fetch is still unfinished
    // when the service is destroyed.
    auto rc = service(server.url("/slow"), 30.0);
    int completions = 0;
    rc->FetchCompleted.subscribe([&](const remoteconfig::ConfigResponse&) { ++completions; });
    rc->FetchConfigs({}, {});
    rc.reset();  // must not wait the 30 s timeout, nor leave a callback behind
    // Runs whatever was left in the queue; a completion arriving here would reach a service that
    // no longer exists.
    queue.drain();
    EXPECT_EQ(completions, 0);
}

}  // namespace
