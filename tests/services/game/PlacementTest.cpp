// The ad placement components: the splash skip of each class, every moment,
// a Reward placement's list, the countdown label, the no-network panel and
// the developer screen's buttons.
#include "ServicesFixture.h"

#include "engine/platform/PlatformServices.h"
#include "engine/ui/Text.h"
#include "services/ads/AdsCalling.h"
#include "services/ads/AdsTest.h"
#include "services/ads/CheckInternetConnection.h"
#include "services/ads/RuntimeCounterAD.h"
#include "services/ads/VantrellGennaricAdsCalling.h"
#include "tests/support/Payer.h"

namespace servicestest {
namespace {

using services::AdsCalling;
using services::AdsHandler;
using services::VantrellGennaricAdsCalling;

using testsupport::Payer;

// Works with a handler from makeHandler() whose networks aren't filled, so a placement's request
// is seen through the log line the handler writes and not through an ad on the screen.
class PlacementTest : public ServicesFixture {
protected:
    void SetUp() override {
        // The base fixture has to be set up first, because makeHandler() uses what it prepares.
        // The frame lets the handler come to life before a test adds placements.
        ServicesFixture::SetUp();
        handler = &makeHandler();
        frame();
    }
    // The enums are nested in each placement class, so the compiler can't work out C from the
    // arguments and callers must name it. The default type is the interstitial, which
    // interstitials() can count.
    template <class C>
    C& place(typename C::CallInvokeAt at, typename C::AdType type = C::AdType::Instertitial,
             const std::string& name = "Panel") {
        auto& object = scene->createObject(name);
        object.setActive(false);  // fields are set before the component comes to life
        auto& c = object.addComponent<C>();
        c.adCallingType.adType = type;
        c.adCallingType.callInvokeAt = at;
        // Switching the object on runs the OnAwake and OnEnabled moments at once, so a request
        // from either is already counted when place() returns. OnStart still needs a frame.
        object.setActive(true);
        return c;
    }
    // The text must match the handler's log line letter for letter, including its spelling; a
    // change there would turn these counts into 0.
    int interstitials() const { return log.count("show initersitjiotji"); }

    AdsHandler* handler = nullptr;
};

TEST_F(PlacementTest, EachClassSkipsItsOwnFirstCall) {
    auto& banner = place<AdsCalling>(AdsCalling::CallInvokeAt::Manually, AdsCalling::AdType::Banner);
    // The skip belongs to the class and not to one placement or ad type: this banner call uses it
    // up, so the interstitial placement below requests straight away.
    banner.CallAd();  // the first placement call of the run: nothing
    EXPECT_TRUE(admob->bannerViews().empty() || !log.contains("ShowAdmobAdaptiveBanner_Loaded"));
    EXPECT_EQ(interstitials(), 0);
    place<AdsCalling>(AdsCalling::CallInvokeAt::OnEnabled);
    EXPECT_EQ(interstitials(), 1) << "the second one requests, whatever its type";

    place<VantrellGennaricAdsCalling>(VantrellGennaricAdsCalling::CallInvokeAt::OnEnabled);
    EXPECT_EQ(interstitials(), 1) << "the other class has its own skip";
    place<VantrellGennaricAdsCalling>(VantrellGennaricAdsCalling::CallInvokeAt::OnEnabled);
    EXPECT_EQ(interstitials(), 2);
}

TEST_F(PlacementTest, ASkipAlreadyTakenByTheSceneLoaderLetsTheFirstPlacementRequest) {
    // The flag is static and true means that the skip is used up, so the first placement made here
    // is not held back.
    AdsCalling::WillCallAfterSplash = true;  // the scene loader's first interstitial consumed it
    place<AdsCalling>(AdsCalling::CallInvokeAt::OnAwake);
    EXPECT_EQ(interstitials(), 1);
}

TEST_F(PlacementTest, EveryMomentCallsAtItsTime) {
    using At = AdsCalling::CallInvokeAt;
    // Both classes have their skip marked as used, so the counts below start with the first call.
    AdsCalling::WillCallAfterSplash = true;
    VantrellGennaricAdsCalling::WillCallAfterSplash = true;

    // place() shows the panel once and the loop twice more, which makes the 3 requests expected
    // below.
    auto& enabled = place<AdsCalling>(At::OnEnabled);
    for (int i = 0; i < 2; ++i) {  // the panel is shown three times in all
        enabled.object().setActive(false);
        enabled.object().setActive(true);
    }
    EXPECT_EQ(interstitials(), 3);

    // The count starts again at 0. From here it is a running total that rises by one for each
    // moment, which also shows that earlier placements don't call again.
    log.clear();
    auto& awake = place<AdsCalling>(At::OnAwake);
    EXPECT_EQ(interstitials(), 1) << "when created";
    auto& start = place<AdsCalling>(At::OnStart);
    EXPECT_EQ(interstitials(), 1);
    frame();
    EXPECT_EQ(interstitials(), 2) << "on its first frame";
    auto& disabled = place<AdsCalling>(At::OnDisabled);
    disabled.object().setActive(false);
    EXPECT_EQ(interstitials(), 3);
    auto& destroyed = place<AdsCalling>(At::OnDestory);
    // The object is gone only after the next frame, so the request is counted after it. It adds
    // one, although the object was active until then: a placement answers to its own chosen
    // moment.
    destroyed.object().destroy();
    frame();
    EXPECT_EQ(interstitials(), 4);
    auto& manual = place<AdsCalling>(At::Manually);
    seconds(2.0);
    EXPECT_EQ(interstitials(), 4) << "AdsCalling waits to be called";
    manual.CallAd();
    EXPECT_EQ(interstitials(), 5);
    // Asks for the interstitial directly, without going through CallAd, and adds one more request.
    manual.Show_InterstatialAD();
    EXPECT_EQ(interstitials(), 6);

    place<VantrellGennaricAdsCalling>(VantrellGennaricAdsCalling::CallInvokeAt::Manually);
    frame();
    // The first wait ends at 0.9 s, before the 1 s delay is over, and the second reaches 1.1 s.
    // The 3 s after that would show a second call if the delay repeated.
    seconds(0.9);
    EXPECT_EQ(interstitials(), 6);
    seconds(0.2);
    EXPECT_EQ(interstitials(), 7) << "VantrellGennaricAdsCalling calls once by itself 1 s after its first frame";
    seconds(3.0);
    EXPECT_EQ(interstitials(), 7);
    (void)awake;
    (void)start;
}

TEST_F(PlacementTest, ARewardPlacementWorksWithAdsSwitchedOffAndPaysItsListeners) {
    AdsCalling::WillCallAfterSplash = true;
    // With ads switched off, CallAd must still hand the reward list to the handler, or the player
    // could earn a reward that pays nobody.
    AdsHandler::EnableAllAds = false;
    auto& payer = scene->createObject("Payer").addComponent<Payer>();
    auto& object = scene->createObject("Reward");
    object.setActive(false);
    auto& reward = object.addComponent<AdsCalling>();
    reward.adCallingType.adType = AdsCalling::AdType::Reward;
    reward.adCallingType.callInvokeAt = AdsCalling::CallInvokeAt::Manually;
    reward.adCallingType.RewardEvent->addConfigured(eng::Action(&payer, &Payer::Pay));
    object.setActive(true);
    reward.CallAd();
    // Compares the lists themselves, not their contents: the handler has to hold the very list
    // that the payer was added to.
    EXPECT_EQ(handler->RewardEvent, reward.adCallingType.RewardEvent);
    object.destroy();  // the list outlives the placement that made it
    frame();
    // The placement is gone by now, so the payment can come only through the handler's own hold on
    // the list; paid must be exactly 1.
    handler->GiveReward();
    EXPECT_EQ(payer.paid, 1);
}

TEST_F(PlacementTest, TheCountdownLabelRunsDownAndRepeatsButStandsStillAtTimeScaleZero) {
    auto& labelObject = scene->createObject("Label");
    auto& label = labelObject.addComponent<eng::ui::Text>();
    auto& counter = scene->createObject("Counter").addComponent<services::RuntimeCounterAD>();
    counter.IntervalShow = eng::Handle<eng::ui::Text>(&label);
    std::vector<std::string> shown;
    // The label is stored only when its text changes, so an entry stands for one second and not
    // for one frame. Entry n shows 60 - n seconds: entry 1 is "00:59" and entry 60 is "00:00". The
    // 2.5 s beyond the minute are there to see the restart at entry 61.
    for (int i = 0; i < 625; ++i) {  // 62.5 s in tenth-of-a-second frames
        frame(0.1);
        if (shown.empty() || shown.back() != label.text) shown.push_back(label.text);
    }
    // The highest index used below is 61, so at least 62 entries are needed before reading them.
    ASSERT_GE(shown.size(), 62u);
    EXPECT_EQ(shown[0], "01:00");
    EXPECT_EQ(shown[1], "00:59");
    EXPECT_EQ(shown[59], "00:01");
    EXPECT_EQ(shown[60], "00:00");
    EXPECT_EQ(shown[61], "01:00") << "and again";

    engine->time().setTimeScale(0.0f);
    const std::string still = label.text;
    const float remaining = counter.currentRemaining;
    frames(120);
    EXPECT_EQ(label.text, still);
    // An exact comparison of floats is right here, because at time scale 0 the value must not
    // change at all.
    EXPECT_EQ(counter.currentRemaining, remaining);

    // 65 seconds are 1 minute and 5 seconds, so the label reads "01:05". The time scale is still
    // 0, which shows that the first text is written even while time stands still.
    auto& other = scene->createObject("Counter65").addComponent<services::RuntimeCounterAD>();
    other.SecDelay = 65;
    other.IntervalShow = eng::Handle<eng::ui::Text>(&label);
    frame();
    EXPECT_EQ(label.text, "01:05");
}

TEST_F(PlacementTest, TheNoNetworkPanelFollowsTheNetworkWithinAFrameInEveryScene) {
    auto platform = std::make_shared<eng::PlatformServices>();
    // The override fixes the answer, so the test doesn't depend on the network of the machine it
    // runs on.
    platform->network().setOverride(true);
    engine->setService<eng::PlatformServices>(platform);
    auto& root = scene->createObject("NoNetwork");
    auto& panel = root.createChild("Panel");
    panel.setActive(false);
    // The component sits on the root and not on the panel, so it stays active and goes on checking
    // while the panel is hidden.
    auto& check = root.addComponent<services::CheckInternetConnection>();
    check.Panel = eng::Handle<eng::SceneObject>(&panel);
    frame();
    EXPECT_FALSE(panel.activeSelf());
    platform->network().setOverride(false);
    frame();
    EXPECT_TRUE(panel.activeSelf());

    eng::Scene& next = engine->scenes().createActiveScene("Next");
    frame();
    platform->network().setOverride(true);
    frame();
    EXPECT_FALSE(panel.activeSelf()) << "the panel's object survived the scene change";

    auto& copy = next.createObject("NoNetwork again");  // the start scene brought a second one
    // The copy destroys itself in the next frame, so the test keeps a handle, which can be asked
    // afterwards, instead of using the reference.
    eng::Handle<eng::SceneObject> copyHandle(&copy);
    copy.addComponent<services::CheckInternetConnection>();
    frame();
    EXPECT_FALSE(copyHandle) << "a later copy removes its own object";
    EXPECT_EQ(check.Panel.get(), &panel);
}

TEST_F(PlacementTest, TheDeveloperScreenReachesEachRequest) {
    auto& test = scene->createObject("AdsTest").addComponent<services::AdsTest>();
    frame();
    // This test uses the handler from makeHandler(), so it takes start-up through by hand: some
    // time passes, then both networks report that they are initialised, and a frame delivers that.
    seconds(2.1);
    admob->completeInitialization();
    max->completeInitialization();
    frame();
    // A rewarded ad has to be loaded before ShowRewarded has something to show. The reward is
    // logged after the show is finished and a frame has run.
    admob->fillLoad(testSettings().AdmobRewardedID);
    frame();
    test.ShowRewarded();
    admob->finishShow();
    frame();
    EXPECT_EQ(log.count("Get Reward"), 1);
    test.ShowInterstitial();
    EXPECT_EQ(interstitials(), 1);
    test.DestroyAdmobAdaptive();
    EXPECT_FALSE(handler->AdmobAdaptive);
    EXPECT_TRUE(log.contains("Destroy banner Adaptive"));
    test.DestroyAplovinBanner();
    EXPECT_FALSE(max->banner(testSettings().AppLovinBannerID));
    test.ShowMREC();
    // The button gives no position of its own to the test; the developer screen asks for TopLeft,
    // whereas start-up places the MREC at BottomLeft.
    EXPECT_EQ(handler->AdmobMRECAd->position(), gma::AdPosition::TopLeft);
    test.HideMREC();
    EXPECT_FALSE(handler->AdmobMRECAd->visible());
}

}  // namespace
}  // namespace servicestest
