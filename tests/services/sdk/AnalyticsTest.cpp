// The desktop analytics services: Firebase and GameAnalytics events as
// records and JSON lines (time, service, name, fields), the collection switch
// and session timeout, GameAnalytics' validation, the file written by both,
// and an unwritable file handled with an error line.
#include "TestSupport.h"
#include "engine/core/Log.h"
#include "services/analytics/sdk/JsonLinesFile.h"
#include "services/analytics/sdk/MemoryRecorder.h"
#include "services/analytics/sdk/firebase/DesktopFirebaseAnalytics.h"
#include "services/analytics/sdk/firebase/DesktopFirebaseApp.h"
#include "services/analytics/sdk/gameanalytics/DesktopGameAnalytics.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using nlohmann::json;

class AnalyticsTest : public ::testing::Test {
protected:
    // With the console off, log lines stay out of the test output; the tests read them back
    // through the capture object instead.
    void SetUp() override { eng::Log::setConsoleEnabled(false); }

    // The function reads the time field at each call, so a test moves every service's clock by
    // changing that one number. It captures the fixture, so it must not be called after the
    // fixture is gone.
    analytics::WallClock clock() {
        return [this] { return time; };
    }

    // A missing file gives an empty list, since the stream fails at once. A line that is not
    // complete JSON makes the parser throw, so a torn write fails the test here rather than in a
    // later comparison.
    std::vector<json> fileLines(const std::filesystem::path& path) {
        std::vector<json> lines;
        std::ifstream in(path);
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }

    eng::LogCapture log;
    analytics::MemoryRecorder recorder;
    // The quarter second is exact in binary floating point, so the value can be compared for
    // equality even after a trip through JSON text.
    double time = 1700000000.25;
};

TEST_F(AnalyticsTest, FirebaseEventsAreRecordedWithTheirParameter) {
    firebase::DesktopFirebaseAnalytics firebase(recorder, clock());
    firebase.LogEvent("first_open");
    firebase.LogEvent("level_start", "ID", "12");
    ASSERT_EQ(recorder.events().size(), 2u);
    const auto& withParameter = recorder.events()[1];
    EXPECT_EQ(withParameter.service, "firebase");
    EXPECT_EQ(withParameter.name, "level_start");
    EXPECT_EQ(withParameter.fields, (json{{"ID", "12"}}));
    EXPECT_DOUBLE_EQ(withParameter.time, 1700000000.25);
    // An event without a parameter still carries an empty object. A null would not compare equal,
    // so readers can count on the field being an object.
    EXPECT_EQ(recorder.events()[0].fields, json::object());

    firebase.SetAnalyticsCollectionEnabled(false);
    firebase.LogEvent("dropped");
    firebase.SetAnalyticsCollectionEnabled(true);
    firebase.LogEvent("kept");
    // The switch discards events for good: the one logged while collection was off is not held
    // back and delivered once it is on again.
    EXPECT_EQ(recorder.names("firebase"), (std::vector<std::string>{"first_open", "level_start", "kept"}));
}

TEST_F(AnalyticsTest, ANewFirebaseSessionStartsAfterTheInactivityTimeout) {
    firebase::DesktopFirebaseAnalytics firebase(recorder, clock());
    firebase.SetSessionTimeoutDuration(std::chrono::minutes(30));
    const struct {
        double secondsLater;
        int session;
    } steps[] = {{0, 1}, {60, 1}, {1800, 1}, {1800.5, 2}, {10, 2}};
    for (const auto& step : steps) {
        time += step.secondsLater;
        firebase.LogEvent("tick");
        EXPECT_EQ(recorder.events().back().session, step.session) << "after " << step.secondsLater << " s";
    }
    firebase.SetSessionTimeoutDuration(std::chrono::seconds(5));
    // Six seconds would be well inside the old 30 minutes, so session 3 shows that the new 5 s
    // limit governs the session already running.
    time += 6;
    firebase.LogEvent("tick");
    EXPECT_EQ(recorder.events().back().session, 3);
}

TEST_F(AnalyticsTest, GameAnalyticsRecordsEachKindOnceInitialised) {
    using gameanalytics::GAProgressionStatus;
    using gameanalytics::GAResourceFlowType;
    gameanalytics::DesktopGameAnalytics ga(recorder, clock());
    ga.NewDesignEvent("PlayButton");
    EXPECT_TRUE(recorder.events().empty()) << "events before Initialize are dropped";
    EXPECT_TRUE(log.contains("GAMEANALYTICS: design event before Initialize dropped"));

    ga.Initialize();
    ga.NewDesignEvent("PlayButton");
    ga.NewProgressionEvent(GAProgressionStatus::Start, "71");
    ga.NewProgressionEvent(GAProgressionStatus::Complete, "71");
    ga.NewProgressionEvent(GAProgressionStatus::Fail, "01");
    ga.NewResourceEvent(GAResourceFlowType::Source, "Currency", 250, "Victory", "1");
    ga.NewResourceEvent(GAResourceFlowType::Sink, "Currency", 1000, "Plane Purchase", "0");
    // These last three calls carry a status or flow type that is refused. Nine calls follow
    // Initialize, and only the six before these may leave a record.
    ga.NewProgressionEvent(GAProgressionStatus::Undefined, "71");
    ga.NewProgressionEvent(static_cast<GAProgressionStatus>(4), "71");
    ga.NewResourceEvent(static_cast<GAResourceFlowType>(3), "Currency", 1, "Test", "5");

    // The comparison is per record and in call order. Level numbers stay strings, so "01" keeps
    // its leading zero, while amounts are numbers and 250 compares equal to 250.0.
    const std::vector<json> expected = {
        {{"eventId", "PlayButton"}},
        {{"status", "Start"}, {"progression01", "71"}},
        {{"status", "Complete"}, {"progression01", "71"}},
        {{"status", "Fail"}, {"progression01", "01"}},
        {{"flowType", "Source"}, {"currency", "Currency"}, {"amount", 250.0}, {"itemType", "Victory"}, {"itemId", "1"}},
        {{"flowType", "Sink"}, {"currency", "Currency"}, {"amount", 1000.0}, {"itemType", "Plane Purchase"}, {"itemId", "0"}},
    };
    ASSERT_EQ(recorder.events().size(), expected.size());
    // The size assertion above ends the test on a mismatch, so the index stays within both lists.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(recorder.events()[i].fields, expected[i]) << i;
    EXPECT_EQ(recorder.names("gameanalytics"),
              (std::vector<std::string>{"design", "progression", "progression", "progression", "resource", "resource"}));
    // The event dropped before Initialize is logged as well, but not as an error line; otherwise
    // this count would be four.
    EXPECT_EQ(log.errorLines().size(), 3u) << "one error line per rejected event";
}

TEST_F(AnalyticsTest, BothServicesAppendJsonLinesToOneFile) {
    sdktest::TempDir dir;
    const auto path = dir.path() / "analytics.jsonl";
    analytics::JsonLinesFile file(path);
    firebase::DesktopFirebaseAnalytics firebase(file, clock());
    gameanalytics::DesktopGameAnalytics ga(file, clock());
    ga.Initialize();
    firebase.LogEvent("level_complete", "ID", "3");
    ga.NewDesignEvent("Garage");
    {
        // The first writer is still alive while this second one opens the same path, so opening
        // must neither truncate the file nor depend on being its sole user. Three lines in the end
        // prove it.
        analytics::JsonLinesFile again(path);  // a later run appends
        firebase::DesktopFirebaseAnalytics(again, clock()).LogEvent("first_open");
    }
    const auto lines = fileLines(path);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (json{{"time", 1700000000.25},
                              {"service", "firebase"},
                              {"name", "level_complete"},
                              {"fields", {{"ID", "3"}}},
                              {"session", 1}}));
    // Whole objects are compared, so an extra key would fail the test. Unlike the Firebase line,
    // this one has no session key.
    EXPECT_EQ(lines[1], (json{{"time", 1700000000.25},
                              {"service", "gameanalytics"},
                              {"name", "design"},
                              {"fields", {{"eventId", "Garage"}}}}));
    EXPECT_EQ(lines[2]["name"], "first_open");
    EXPECT_TRUE(log.errorLines().empty());
}

TEST_F(AnalyticsTest, TextThatIsNotUtf8IsWrittenReplacedNotThrown) {
    sdktest::TempDir dir;
    analytics::JsonLinesFile file(dir.path() / "analytics.jsonl");
    firebase::DesktopFirebaseAnalytics firebase(file, clock());
    // The byte 0xFF never occurs in UTF-8, and 0xC3 opens a two-byte sequence that is cut off
    // here. By default the JSON library throws when it writes such text, so the writer has to ask
    // for replacement instead.
    EXPECT_NO_THROW(firebase.LogEvent("bad\xff", "ID", "\xc3"));
    const auto lines = fileLines(dir.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 1u);
    // These three bytes are U+FFFD, the replacement character, standing in for the single bad
    // byte.
    EXPECT_EQ(lines[0]["name"], "bad\xEF\xBF\xBD");
}

TEST_F(AnalyticsTest, AnUnwritableFileIsAnErrorLineAndFirebaseReportsItUnavailable) {
    sdktest::TempDir dir;
    const auto blocker = dir.path() / "not-a-directory";
    // A plain file in the place of the parent directory makes opening fail even for a user whom
    // file permissions would not stop. The temporary stream closes at the end of this statement,
    // so the blocker exists before the writer is built.
    std::ofstream(blocker) << "a file where the data directory should be";
    analytics::JsonLinesFile file(blocker / "analytics.jsonl");

    firebase::DesktopFirebaseAnalytics firebase(file, clock());
    EXPECT_NO_THROW(firebase.LogEvent("first_open"));
    EXPECT_NO_THROW(firebase.LogEvent("level_start", "ID", "1"));
    const auto errors = log.errorLines();
    // The failure is not remembered: the second event is tried again and logs its own line, and
    // neither call throws into the game.
    ASSERT_EQ(errors.size(), 2u) << "one error line per failed write";
    EXPECT_EQ(errors[0], "ANALYTICS: could not write a firebase event to " + (blocker / "analytics.jsonl").string() +
                             ": Not a directory");

    eng::DispatchQueue queue;
    firebase::DesktopFirebaseApp app(queue, file);
    std::optional<firebase::DependencyStatus> status;
    app.CheckAndFixDependenciesAsync([&](firebase::DependencyStatus s) { status = s; });
    // The answer may reach the queue a little after the call returns, so the test waits for it.
    // The callback itself runs in the drain below, which is why it may write to a local variable.
    ASSERT_TRUE(sdktest::waitUntil([&] { return !queue.empty(); }));
    queue.drain();
    // The optional starts empty and an empty one equals no status, so a callback that never ran
    // would fail here too.
    EXPECT_EQ(status, firebase::DependencyStatus::UnavailableOther);
    EXPECT_TRUE(log.errorLines().back().starts_with("FIREBASE: dependencies unavailable: cannot write "));
}

}  // namespace
