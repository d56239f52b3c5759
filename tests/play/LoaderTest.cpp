// Start-up with the consent question, the persistent scene loader (its
// panel, texts, pause, ads and one-load-at-a-time rule), the timed loading
// panel and the one-brain, one-event-system rule.
#include <algorithm>
#include <cstdlib>

#include "play/FakeLoadingScript.h"
#include "play/Restart.h"
#include "play/Singleton.h"
#include "tests/play/LoaderTestSupport.h"

namespace play {
namespace {

using services::AdManager;
using services::AdsCalling;

// Sends the persistent scene loader through whole scene loads, frame by frame, and checks its
// panel, texts, ads and the scene that ends up active. A test brings up the start scene with
// launch(), asks loader() for a scene by build index or by name, then either steps to a chosen
// moment or lets finishLoad() run the load to its end. Build counters and log lines show what
// happened out of sight, such as a scene built before it is shown or a request refused. The later
// tests add a timed panel with a load of its own, and the rule that keeps one camera brain and one
// event system.
class LoaderTest : public test::LoaderFixture {};

// ---- start-up ----

TEST_F(LoaderTest, FirstLaunchAsksForConsentAndEitherButtonStoresItAndMovesOn) {
    // Both buttons must have the same effect, so the body runs once for each through a member
    // function pointer.
    for (void (GameInitializer::*button)() : {&GameInitializer::Accept, &GameInitializer::Decline}) {
        SCOPED_TRACE(button == &GameInitializer::Accept ? "Accept" : "Decline");
        // Without this the second round would find the consent stored by the first and skip the
        // question.
        engine.settings().deleteKey(GameInitializer::kConsentKey);
        launch();
        ASSERT_EQ(activeName(), "Start");
        EXPECT_EQ(engine.time().targetFrameRate(), 60);
        EXPECT_TRUE(analytics->initialized());
        eng::SceneObject* consent = scene->find("ConsentPanel");
        ASSERT_NE(consent, nullptr);
        EXPECT_TRUE(consent->activeSelf()) << "the question waits for an answer";
        // Longer than a load's four seconds at 100 %, so a load that started without an answer
        // would have shown itself.
        runFor(6.0);
        EXPECT_FALSE(loader().isLoading());
        EXPECT_EQ(activeName(), "Start");

        (consent->getComponent<GameInitializer>()->*button)();
        EXPECT_EQ(engine.settings().getInt(GameInitializer::kConsentKey, 0), 1);
        EXPECT_TRUE(loadingPanel().activeSelf());
        ASSERT_TRUE(finishLoad());
        EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
    }
}

TEST_F(LoaderTest, ALaunchWithConsentStoredSkipsThePanelAndALaterStartSceneBringsNoSecondLoader) {
    engine.settings().setInt(GameInitializer::kConsentKey, 1);
    launch();
    EXPECT_FALSE(scene->find("ConsentPanel")->activeSelf());
    EXPECT_TRUE(loader().isLoading()) << "straight on to build index 1";
    eng::Handle<SceneLoader> first = SceneLoader::instance.get();
    // Living in the persistent scene is what lets the loader outlast the scenes it replaces.
    EXPECT_EQ(&first->scene(), &engine.scenes().persistentScene());
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);

    loader().LoadSceneNo(0);  // back to the start scene: its loader is a copy
    ASSERT_TRUE(finishLoad());
    step();
    // The start scene was really built again and brought its own loader, so the checks below show
    // that the copy was removed, not that it was never made.
    EXPECT_EQ(startBuilds, 2);
    EXPECT_EQ(SceneLoader::instance.get(), first.get());
    EXPECT_EQ(engine.scenes().persistentScene().roots().size(), 1u) << "one loader object";
    EXPECT_EQ(engine.scenes().activeScene()->find("SceneLoader"), nullptr);
    ASSERT_TRUE(finishLoad()) << "the start scene moved on again through the first loader";
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
}

// ---- one pass: texts, pause, interstitial ----

TEST_F(LoaderTest, TextsRunFromZeroThroughTruncatedPercentagesToAHundredForFourSecondsEvenWhilePaused) {
    levelLoadSteps = 6;  // progress 0.9 x 1/7, 2/7, ... : 12.86 %, 25.71 %, ...
    launch();
    // With the scale at 0 scaled time stands still, so the texts and the four-second hold can
    // advance only on real time.
    engine.time().setTimeScale(0.0f);
    loader().LoadSceneNo(1);
    std::vector<std::string> texts{percentage()};
    // A negative value means that 100 % has not been seen yet; the moment it first appears is
    // recorded once.
    double firstFull = -1.0;
    // The frame limit ends the loop if a load gets stuck.
    for (int frame = 0; frame < 600 && loader().isLoading(); ++frame) {
        step();
        if (percentage() != texts.back()) texts.push_back(percentage());
        if (percentage() == "100 %" && firstFull < 0.0) firstFull = engine.time().realtimeSinceStartup();
        if (engine.scenes().activeBuildIndex() == 1) {
            EXPECT_GE(engine.time().realtimeSinceStartup() - firstFull, 4.0 - 1e-6)
                << "the new scene shows only after 4 s at 100 %";
            break;
        }
        // The slider takes the load's progress uncut, about 0.129 where the text says 12 %. It
        // stands at 0 before there is a load, and jumps to 1 together with the 100 % text.
        EXPECT_EQ(loader().LoadingSlider->value(), percentage() == "100 %" ? 1.0f : loader()._asyncOp
                                                                                        ? loader()._asyncOp->progress()
                                                                                        : 0.0f);
    }
    // 38.57 % reads 38, where rounding would give 39. The last partial step is 0.9 x 6/7, or 77.14
    // %. After it the progress reaches 0.9, which is shown as 100 %, so 90 % does not appear.
    const std::vector<std::string> expected{"0 %", "12 %", "25 %", "38 %", "51 %", "64 %", "77 %", "100 %"};
    EXPECT_EQ(texts, expected) << "whole percentages, cut toward zero, never rounded";
    ASSERT_TRUE(finishLoad());
    EXPECT_FALSE(loadingPanel().activeSelf());
    EXPECT_NEAR(engine.time().realtimeSinceStartup() - firstFull, 4.0, 0.05);
}

TEST_F(LoaderTest, TheFirstLoadShowsNoInterstitialAndTheNextAsksForOneAfterThePause) {
    startAds();
    launch();
    loader().LoadSceneNo(1);
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(interstitials(), 0) << "the app's first load takes the splash skip";
    EXPECT_TRUE(AdsCalling::WillCallAfterSplash);

    loader().ReloadScene();
    for (int i = 0; i < 400 && percentage() != "100 %"; ++i) step();
    // 3.9 s and then 0.12 s more put the checks on both sides of the four-second mark: no request
    // before it, one just after.
    runFor(3.9);
    EXPECT_EQ(interstitials(), 0);
    // The level is already built a second time, although the first one stays active until the
    // release.
    EXPECT_EQ(levelBuilds, 2);
    EXPECT_FALSE(engine.scenes().activeScene()->find("LevelMarker") == nullptr) << "the old run is still shown";
    runFor(0.12);
    EXPECT_EQ(interstitials(), 1) << "requested as the scene is released";
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
}

TEST_F(LoaderTest, ANameLoadSwapsTheBannerForABottomLeftMrecAndIndexLoadsTouchNeither) {
    startAds();
    launch();
    // Marks the splash skip as used up, so both index loads below ask for an interstitial and the
    // count after them is 2.
    AdsCalling::WillCallAfterSplash = true;
    // An ad that has not been created counts as not shown.
    auto bannerShown = [this] { return ads().AdmobAdaptive && ads().AdmobAdaptive->visible(); };
    auto mrecShown = [this] { return ads().AdmobMRECAd && ads().AdmobMRECAd->visible(); };

    AdManager::ShowBanner(AdManager::BannerPosition::Top);
    ASSERT_TRUE(bannerShown());
    for (bool reload : {false, true}) {
        reload ? loader().ReloadScene() : loader().LoadSceneNo(1);
        for (int i = 0; i < 400 && loader().isLoading(); ++i) {
            step();
            // Checked in each frame of the load, because a banner hidden and shown again in
            // between would go unnoticed at the end.
            ASSERT_TRUE(bannerShown());
            ASSERT_FALSE(mrecShown());
        }
    }
    ASSERT_EQ(interstitials(), 2);

    // The interstitials are counted from the log, so clearing it starts the count at 0 again,
    // which the loop below relies on. It also keeps older lines out of the order check.
    log.clear();
    loader().LoadSceneNo("2 - Main Menu");
    runFor(0.2);
    EXPECT_FALSE(bannerShown());
    ASSERT_TRUE(mrecShown());
    EXPECT_EQ(ads().AdmobMRECAd->position(), gma::AdPosition::BottomLeft);
    for (int i = 0; i < 400 && interstitials() == 0; ++i) {
        step();
        if (interstitials() == 0) {
            ASSERT_TRUE(mrecShown()) << "shown for the whole load";
        }
    }
    EXPECT_FALSE(mrecShown());
    const auto lines = log.debugLines();
    const auto hidden = std::find(lines.begin(), lines.end(), "HideAdmobMREC");
    // Positions in the log stand for the order of events. If the hide line is missing, find
    // returns end(), which cannot be less than any position, so the check fails.
    EXPECT_LT(hidden - lines.begin(), std::find(lines.begin(), lines.end(), kInterstitialLine) - lines.begin())
        << "the MREC goes before the interstitial";
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(activeName(), "2 - Main Menu");
}

// ---- one load at a time ----

TEST_F(LoaderTest, ALoadRequestedWhileAnotherRunsIsRefusedAndTheLoaderStaysUsable) {
    launch();
    loader().LoadSceneNo(1);
    runFor(0.3);
    loader().LoadSceneNo("2 - Main Menu");
    loader().ReloadScene();
    EXPECT_TRUE(log.contains("SceneLoader: load of '2 - Main Menu' refused, another scene load is running"));
    // The reload names build index 0 because the start scene is still the active one while the
    // first load runs.
    EXPECT_TRUE(log.contains("SceneLoader: load of build index 0 refused, another scene load is running"));
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
    // Enough time for a postponed load to run. The build counts then show that the two requests
    // were dropped and not queued.
    runFor(6.0);
    EXPECT_EQ(menuBuilds, 0);
    EXPECT_EQ(startBuilds, 1);

    loader().LoadSceneNo("2 - Main Menu");
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(activeName(), "2 - Main Menu");
}

// RestartScene reloads the scene without going through the loader and so replaces the load that
// the loader is holding. The pass has to notice this and end by itself; if it went on waiting,
// isLoading() would stay true and later requests would be refused.
TEST_F(LoaderTest, APassWhoseLoadADirectReloadReplacedEndsWithThePanelHidden) {
    launch();
    loader().LoadSceneNo(1);
    ASSERT_TRUE(finishLoad());
    eng::SceneObject& button = scene->createObject("RestartButton");
    auto& restart = button.addComponent<Restart>();
    loader().LoadSceneNo("2 - Main Menu");
    runFor(0.5);  // held at 100 %
    restart.RestartScene();
    runFor(0.2);
    EXPECT_FALSE(loader().isLoading());
    EXPECT_FALSE(loadingPanel().activeSelf());
    // The level was reloaded, and the menu that the pass was holding did not appear.
    EXPECT_EQ(engine.scenes().activeBuildIndex(), 1);
    loader().LoadSceneNo("2 - Main Menu");
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(activeName(), "2 - Main Menu");
}

// ---- the timed panel ----

class TimedPanelTest : public LoaderTest {
protected:
    // Builds a panel that fills in `seconds`. Its root starts inactive, so filling begins when a
    // test activates the object and not when the panel is created.
    FakeLoadingScript& timedPanel(float seconds) {
        auto t = eng::makeTemplate("FakePanel", [seconds](eng::SceneObject& root) {
            root.setActive(false);
            root.createChild("Bar").addComponent<eng::ui::Slider>();
            auto& fake = root.addComponent<FakeLoadingScript>();
            fake.Loading_Dely = seconds;
            fake.PercentageText = &root.createChild("Percentage").addComponent<eng::ui::Text>("");
        });
        return *scene->instantiate(*t).getComponent<FakeLoadingScript>();
    }
    static int shownPercent(const FakeLoadingScript& f) {
        const std::string& t = f.PercentageText->text;
        // This panel writes "50%" without a space, unlike the loader's "50 %". atoi reads the
        // digits and stops at the sign.
        EXPECT_TRUE(!t.empty() && t.back() == '%' && t.find(' ') == std::string::npos) << t;
        return std::atoi(t.c_str());
    }
};

TEST_F(TimedPanelTest, FillsInRealTimeWhilePausedThenClosesHalfASecondLaterAndHidesTheMrec) {
    startAds();
    launch();
    AdsCalling::WillCallAfterSplash = true;
    FakeLoadingScript& fake = timedPanel(2.0f);
    engine.time().setTimeScale(0.0f);
    AdManager::ShowMREC(AdManager::MRECPosition::BottomLeft);
    ASSERT_TRUE(ads().AdmobMRECAd->visible());

    fake.object().setActive(true);
    const double filling = engine.time().realtimeSinceStartup();
    runFor(1.0);
    // One of two seconds is half the bar; the tolerance of one percent allows for the frame in
    // which the fill starts.
    EXPECT_NEAR(shownPercent(fake), 50, 1);
    EXPECT_TRUE(fake.Istrue);
    runFor(0.9);
    // Steps to the very frame that shows 100%, because the half second that follows is measured
    // from there.
    for (int i = 0; i < 10 && fake.PercentageText->text != "100%"; ++i) step();
    ASSERT_EQ(fake.PercentageText->text, "100%");
    EXPECT_NEAR(engine.time().realtimeSinceStartup() - filling, 2.0, 0.05);
    // 0.46 s and then 0.08 s more make 0.54 s, so the two checks lie just before and just after
    // the half second.
    runFor(0.46);
    EXPECT_TRUE(fake.object().activeSelf()) << "full for half a second";
    EXPECT_TRUE(ads().AdmobMRECAd->visible());
    runFor(0.08);
    EXPECT_FALSE(fake.object().activeSelf());
    EXPECT_EQ(fake.Loading_Slider->value(), 0.0f);
    EXPECT_FALSE(ads().AdmobMRECAd->visible()) << "closing hides the MREC";

    fake.object().setActive(true);  // shown again: fills again from empty
    runFor(1.0);
    EXPECT_NEAR(shownPercent(fake), 50, 1);
}

TEST_F(TimedPanelTest, ItsNeverReleasedLoadLeavesARunningLoadAloneAndYieldsToALaterOne) {
    launch();
    loader().LoadSceneNo(1);
    ASSERT_TRUE(finishLoad());
    FakeLoadingScript& fake = timedPanel(1.0f);

    loader().LoadSceneNo("2 - Main Menu");
    runFor(0.3);
    fake.ChangeScene();
    EXPECT_EQ(fake.scene, nullptr) << "a load under way is not replaced";
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(activeName(), "2 - Main Menu");

    // A second panel is made because the menu has replaced the scene that the first one was
    // created in.
    FakeLoadingScript& onMenu = timedPanel(1.0f);
    onMenu.ChangeScene();  // from build index 2 to 1, held for ever
    // A shared pointer of the test's own keeps the load available after its panel's scene has been
    // replaced.
    std::shared_ptr<eng::SceneLoad> held = onMenu.scene;
    ASSERT_TRUE(held);
    runFor(3.0);
    EXPECT_EQ(activeName(), "2 - Main Menu");
    EXPECT_FALSE(held->isDone());

    loader().LoadSceneNo(0);
    ASSERT_TRUE(finishLoad());
    EXPECT_EQ(startBuilds, 2) << "the later load went ahead";
    // The held load is marked as replaced and still does not count as done, so code that waits for
    // isDone() alone would wait for ever.
    EXPECT_TRUE(held->superseded());
    EXPECT_FALSE(held->isDone());
}

// ---- one camera brain, one event system ----

TEST_F(LoaderTest, OnlyTheFirstBrainAndEventSystemStayUntilTheyAreGone) {
    // Handles read as false once their object is destroyed, so the checks need not touch an object
    // that may be gone.
    struct Pair {
        eng::Handle<eng::SceneObject> brainObject, events;
    };
    // Creates a rig with its own brain and event system under a Singleton. The tag keeps the names
    // apart, so the last check can tell whose brain is registered.
    auto bring = [this](const std::string& tag) {
        auto t = eng::makeTemplate("Rig" + tag, [tag](eng::SceneObject& root) {
            eng::SceneObject& cam = root.createChild("Brain" + tag);
            auto& brain = cam.addComponent<eng::CameraBrain>();
            eng::SceneObject& events = root.createChild("EventSystem" + tag);
            auto& single = root.addComponent<Singleton>();
            single.camrigBrain = &brain;
            single.eventSystem = &events;
        });
        eng::SceneObject& rig = scene->instantiate(*t);
        return Pair{rig.findChild("Brain" + tag), rig.findChild("EventSystem" + tag)};
    };
    Pair first = bring("A");
    // The frame between two rigs lets the first register before the second arrives.
    step();
    Pair second = bring("B");
    step();
    EXPECT_TRUE(first.brainObject && first.events);
    EXPECT_FALSE(second.brainObject) << "a second brain's object is removed";
    EXPECT_FALSE(second.events);

    // Rig B lost its brain and event system earlier, so once these are destroyed none is left and
    // rig C can take both places.
    first.brainObject->destroy();
    first.events->destroy();
    step();
    Pair third = bring("C");
    step();
    EXPECT_TRUE(third.brainObject && third.events) << "the next one registers once the first is gone";
    EXPECT_EQ(Singleton::camrigBrainSingleton.get()->object().name(), "BrainC");
}

}  // namespace
}  // namespace play
