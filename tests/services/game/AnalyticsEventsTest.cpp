// The game's analytics: one Firebase logger for the run, "first_open" when
// Firebase becomes ready, events dropped before then, and the GameAnalytics
// progression and design events of the two scene components.
#include "ServicesFixture.h"

#include "engine/ui/PointerEvent.h"
#include "services/analytics/ButtonClickEvent.h"
#include "services/analytics/FirebaseInit.h"
#include "services/analytics/ProgressionAnalytics.h"

namespace servicestest {
namespace {

using services::FBAnalytics;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
class AnalyticsEventsTest : public ServicesFixture {};

TEST_F(AnalyticsEventsTest, TheFirstLoggerStaysAndALaterOneRemovesItsObject) {
    auto& first = makeLogger();
    frame();
    auto& second = scene->createObject("Second").addComponent<FBAnalytics>();
    // The later logger's object is destroyed during the next frame, after which the reference
    // "second" must not be used. The handle can still be asked, and turns false once the object is
    // gone.
    eng::Handle<eng::SceneObject> secondObject(&second.object());
    frame();
    EXPECT_EQ(FBAnalytics::Instance.get(), &first);
    EXPECT_FALSE(secondObject) << "the whole object of the later logger is gone";

    engine->scenes().createActiveScene("Next");  // the first logger survives the change of scene
    frame();
    EXPECT_EQ(FBAnalytics::Instance.get(), &first);
}

TEST_F(AnalyticsEventsTest, FirstOpenIsLoggedWhenFirebaseBecomesReadyAndEventsBeforeAreDropped) {
    auto& logger = makeLogger();
    auto& init = scene->createObject("Firebase").addComponent<services::FirebaseInit>();
    frame();
    // The frame above has let FirebaseInit start its check, but no answer has been given yet, so
    // this event meets a logger that isn't open.
    logger.LevelStart("1");  // before Firebase is ready: dropped, not queued
    EXPECT_EQ(firebaseApp->checkCount(), 1);
    // The answer is given here, and the frame after it lets the component take it up; the status
    // is tested after that frame.
    firebaseApp->completeChecks(firebase::DependencyStatus::Available);
    frame();
    EXPECT_EQ(init.dependencyStatus, firebase::DependencyStatus::Available);
    EXPECT_TRUE(FBAnalytics::fbStatus);
    EXPECT_EQ(recorder.names("firebase"), (std::vector<std::string>{"first_open"}));

    logger.LevelComplete("7");
    logger.InterstialAdImpression();
    // Stops the test before the indexing below if an event is missing. The three are "first_open",
    // "level_complete" and "interstitial_ad_impression"; a queued LevelStart would have made four.
    ASSERT_EQ(recorder.events().size(), 3u);
    EXPECT_EQ(recorder.events()[1].name, "level_complete");
    EXPECT_EQ(recorder.events()[1].fields, (nlohmann::json{{"ID", "7"}}));
    EXPECT_EQ(recorder.events()[2].name, "interstitial_ad_impression");
}

TEST_F(AnalyticsEventsTest, FirebaseUnavailableDropsEveryEventOfTheRun) {
    auto& logger = makeLogger();
    auto& init = scene->createObject("Firebase").addComponent<services::FirebaseInit>();
    frame();
    firebaseApp->completeChecks(firebase::DependencyStatus::UnavailableMissing);
    frame();
    EXPECT_EQ(init.dependencyStatus, firebase::DependencyStatus::UnavailableMissing);
    // Even a direct call of FirstOpen sends nothing, so the block lies in the logger and not just
    // in the automatic "first_open".
    logger.FirstOpen();
    logger.RewardedAdImpression();
    EXPECT_TRUE(recorder.events().empty());
}

TEST_F(AnalyticsEventsTest, ReadyWithoutALoggerLogsNoFirstOpenButOpensTheLogger) {
    scene->createObject("Firebase").addComponent<services::FirebaseInit>();
    frame();
    firebaseApp->completeChecks(firebase::DependencyStatus::Available);
    frame();
    EXPECT_EQ(firebaseCount("first_open"), 0);
    // This logger is made after the check has finished and can send at once, because the ready
    // state is the static fbStatus and isn't held by one logger.
    makeLogger().BannerAdImpression();
    EXPECT_EQ(firebaseCount("banner_ad_impression"), 1);
}

TEST_F(AnalyticsEventsTest, ProgressionIsNamedAfterTheSelectedLevelWithOneAppended) {
    const struct {
        // The name is the level number as text with "1" put after it, not a sum: level 12 gives
        // "121" and level 0 gives "01".
        int level;
        int progress;
        const char* name;
        const char* status;  // nullptr: nothing is sent
    } cases[] = {
        {12, 0, "121", "Start"}, {7, 1, "71", "Complete"}, {0, 2, "01", "Fail"}, {5, 3, "51", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The components of earlier cases stay in the scene and the recorder keeps its events, so
        // it is emptied to let each case count from zero.
        recorder.clear();
        // The level and the progress must both be in place before the frame, since that is when
        // the component builds its name and sends its event.
        engine->settings().setInt("SelectedLevel0", c.level);
        auto& p = scene->createObject("Progress").addComponent<services::ProgressionAnalytics>();
        p.levelProgress = static_cast<services::LevelProgress>(c.progress);
        frame();
        EXPECT_EQ(p.Progression, c.name);
        // Progress 3 has no status to send, yet the name "51" is still built, so the name is
        // tested before this branch.
        if (!c.status) {
            EXPECT_TRUE(recorder.events().empty());
            continue;
        }
        ASSERT_EQ(recorder.events().size(), 1u);
        EXPECT_EQ(recorder.events()[0].name, "progression");
        EXPECT_EQ(recorder.events()[0].fields, (nlohmann::json{{"status", c.status}, {"progression01", c.name}}));
    }
}

TEST_F(AnalyticsEventsTest, DesignEventsCarryTheObjectNameAtTheirMoment) {
    auto& once = scene->createObject("Menu Shown").addComponent<services::ButtonClickEvent>();
    auto& button = scene->createObject("Play Button").addComponent<services::ButtonClickEvent>();
    button.CallState = services::ButtonClickEvent::State::Button;
    frame();
    // "once" has kept its default state and already sent its event in the frame above. This press
    // must add nothing, which is why "Menu Shown" stands just once in the list below.
    once.onPointerDown(eng::PointerEvent{});
    button.object().setName("Renamed Button");  // read when sent
    button.onPointerDown(eng::PointerEvent{});
    button.onPointerDown(eng::PointerEvent{});
    std::vector<std::string> ids;
    // Collects the ids in the order sent, so the comparison covers both the number of events and
    // their order. A missing "eventId" makes at() throw and fails the test.
    for (const auto& e : recorder.events()) ids.push_back(e.fields.at("eventId"));
    EXPECT_EQ(ids, (std::vector<std::string>{"Menu Shown", "Renamed Button", "Renamed Button"}));
}

}  // namespace
}  // namespace servicestest
