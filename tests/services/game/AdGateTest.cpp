// The ad facade's gate (handler slot, master switch, memory), the memory
// check's figures, the impression events, and the reward hand-off that pays
// a caller's reward once per payout.
#include "ServicesFixture.h"

#include "services/ads/AdManager.h"
#include "services/ads/MemoryChecker.h"

namespace servicestest {
namespace {

using services::AdManager;
using services::AdsHandler;
using services::MemoryChecker;
using Position = AdManager::BannerPosition;

// Two separate counters let a test tell which listener a payout ran: Pay stands for the action
// passed with a request, Configured for the listener put on the list beforehand.
struct Payer : eng::Component {
    int paid = 0;
    int configured = 0;
    void Pay() { ++paid; }
    void Configured() { ++configured; }
};

class AdGateTest : public ServicesFixture {
protected:
    // The fixture's own SetUp has to run first, since the payer is created in its scene. Firebase
    // is marked ready here so that impressions are recorded by default; a test about a Firebase
    // still starting turns it off again itself.
    void SetUp() override {
        ServicesFixture::SetUp();
        FBAnalytics::fbStatus = true;
        makeLogger();
        payer = &scene->createObject("Payer").addComponent<Payer>();
    }
    // Every facade request once, the reward-action form paying `payer`.
    void requestEverything(const eng::SharedEventList& list) {
        AdManager::ShowInterstitial();
        AdManager::ShowRewarded(eng::Action(payer, &Payer::Pay));
        AdManager::ShowRewarded(list);
        AdManager::ShowBanner(Position::Top);
        AdManager::ShowMREC(AdManager::MRECPosition::TopLeft);
        // The two hide calls leave no impression, so these seven requests give at most five event
        // names.
        AdManager::HideBanner();
        AdManager::HideMREC();
    }
    std::vector<std::string> impressions() const { return recorder.names("firebase"); }

    using FBAnalytics = services::FBAnalytics;
    Payer* payer = nullptr;
};

// Making the handler does not fill the slot; its first frame does. Until then all seven requests
// must end at the facade, with no event, no network call and no change to the handler's reward
// list.
TEST_F(AdGateTest, AnEmptySlotDropsEveryRequestBeforeTheHandlersFirstFrame) {
    auto& handler = makeHandler();
    auto list = std::make_shared<eng::EventList>();
    requestEverything(list);  // the handler has not registered yet
    EXPECT_TRUE(impressions().empty());
    EXPECT_TRUE(admob->calls().empty());
    EXPECT_TRUE(max->calls().empty());
    EXPECT_NE(handler.RewardEvent, list) << "nothing was handed to the handler";

    frame();  // registers
    AdManager::ShowInterstitial();
    EXPECT_EQ(impressions(), (std::vector<std::string>{"interstitial_ad_impression"}));
    EXPECT_TRUE(log.contains("show initersitjiotji"));
}

// With the switch off, one of the seven requests still gets through: ShowRewarded with an event
// list. The action form is dropped, so the single rewarded impression and the adopted list both
// come from the list form.
TEST_F(AdGateTest, TheSwitchOffDropsAllButTheEventListRewardedForm) {
    auto& handler = makeHandler();
    frame();
    AdsHandler::EnableAllAds = false;
    auto list = std::make_shared<eng::EventList>();
    requestEverything(list);
    EXPECT_EQ(impressions(), (std::vector<std::string>{"rewarded_ad_impression"}));
    EXPECT_EQ(handler.RewardEvent, list) << "the event-list form reached the handler";
    EXPECT_FALSE(log.contains("show initersitjiotji"));

    AdsHandler::EnableAllAds = true;
    // Clearing the recorder drops the impression of the first half, so the next check sees this
    // round alone. The names follow the call order, with rewarded twice for its action and list
    // forms.
    recorder.clear();
    requestEverything(list);
    EXPECT_EQ(impressions(), (std::vector<std::string>{"interstitial_ad_impression", "rewarded_ad_impression",
                                                       "rewarded_ad_impression", "banner_ad_impression",
                                                       "mrec_ad_impression"}));
}

TEST_F(AdGateTest, AnImpressionNeedsBothTheForwardAndAReadyFirebase) {
    makeHandler();
    frame();
    FBAnalytics::fbStatus = false;  // Firebase still starting
    AdManager::ShowRewarded(eng::Action(payer, &Payer::Pay));
    AdManager::ShowInterstitial();
    EXPECT_TRUE(impressions().empty());
    EXPECT_TRUE(log.contains("show initersitjiotji")) << "the line does not depend on the logger";
    // Only one frame has run and the networks start two seconds after it, so this load can come
    // only from the rewarded request, whose check found no AdMob ad.
    EXPECT_EQ(admob->loadCount(testSettings().AdmobRewardedID), 1) << "the request still reached the handler";
}

TEST_F(AdGateTest, MemoryFiguresDecideTheState) {
    // The 64-bit type matters: 4096 * MiB is 2^32, too large for a 32-bit int.
    const std::int64_t MiB = 1 << 20;
    const struct {
        const char* name;
        int api;
        std::int64_t availMem, maxHeap, total, free;
        MemoryChecker::MemoryState state;
    } cases[] = {
        {"400 MiB, half the heap free", 34, 400 * MiB, 512 * MiB, 256 * MiB, 0, MemoryChecker::MemoryState::ApproachingLimit},
        {"399 MiB", 34, 399 * MiB, 512 * MiB, 256 * MiB, 0, MemoryChecker::MemoryState::Critical},
        {"a free-heap share of 0.25", 30, 2000 * MiB, 1024 * MiB, 768 * MiB, 0, MemoryChecker::MemoryState::ApproachingLimit},
        {"a free-heap share under 0.2", 30, 2000 * MiB, 1000 * MiB, 801 * MiB, 0, MemoryChecker::MemoryState::Critical},
        {"heap room above the available RAM", 22, 600 * MiB, 4096 * MiB, 64 * MiB, 32 * MiB, MemoryChecker::MemoryState::Critical},
        {"plenty", 28, 4096 * MiB, 512 * MiB, 256 * MiB, 128 * MiB, MemoryChecker::MemoryState::OK},
        {"API 35 is not checked", 35, 10 * MiB, 512 * MiB, 512 * MiB, 0, MemoryChecker::MemoryState::OK},
        {"API 21 is not checked", 21, 10 * MiB, 512 * MiB, 512 * MiB, 0, MemoryChecker::MemoryState::OK},
    };
    // Where the last figure is 0, the free-heap share is (maxHeap - total) / maxHeap: (1024 - 768)
    // / 1024 = 0.25 is only approaching the limit, while (1000 - 801) / 1000 = 0.199 is critical.
    // The available memory has its own bound, with 399 MiB critical and 400 MiB not. The last two
    // rows would be critical on both counts, but their API levels lie outside the checked range.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The checker keeps its state in statics, so they are reset before each row to keep one
        // row's result out of the next.
        eng::StaticLifetimes::resetAll();
        scriptMemory(c.api, c.availMem, c.maxHeap, c.total, c.free);
        // Only Critical counts as not enough; ApproachingLimit still lets requests through. This
        // call also fills in the two values read below.
        EXPECT_EQ(MemoryChecker::NotEnoughMemory(), c.state == MemoryChecker::MemoryState::Critical);
        EXPECT_EQ(MemoryChecker::memoryState.value(), c.state);
        EXPECT_EQ(MemoryChecker::sdkVer.value(), c.api);
    }
}

TEST_F(AdGateTest, CriticalMemoryDropsTheRequestAndHandlesAreMadeOnce) {
    makeHandler();
    frame();
    // The memory is scripted after the handler has registered, so a dropped request can be blamed
    // on the figures and not on an empty slot. One MiB more, at 400, lets the same request
    // through.
    scriptMemory(34, 399LL << 20, 512LL << 20, 256LL << 20, 0);
    AdManager::ShowInterstitial();
    EXPECT_TRUE(impressions().empty());
    scriptMemory(34, 400LL << 20, 512LL << 20, 256LL << 20, 0);
    AdManager::ShowInterstitial();
    EXPECT_EQ(impressions(), (std::vector<std::string>{"interstitial_ad_impression"}));
    EXPECT_EQ(java->count("New android.app.ActivityManager$MemoryInfo"), 1) << "handles are kept";
    EXPECT_GE(java->count("Call android.app.ActivityManager.getMemoryInfo"), 2) << "figures are read every time";
}

TEST_F(AdGateTest, APayoutRunsTheRewardOnceWithinATenthOfASecond) {
    auto& handler = makeHandler();
    frame();
    handler.SetReward(eng::Action(payer, &Payer::Pay));
    handler.GiveReward();
    // The first payout clears CanReward, so this second call is ignored until the flag returns
    // after about 0.1 s of game time.
    handler.GiveReward();  // the same reward reported twice
    EXPECT_EQ(payer->paid, 1);
    EXPECT_FALSE(handler.CanReward);
    seconds(0.15);
    EXPECT_TRUE(handler.CanReward);
    handler.GiveReward();
    EXPECT_EQ(payer->paid, 2) << "the list is not cleared by a payout";
    // Without this wait the flag would still be down from the payout above, and the next one would
    // be dropped for that reason instead of being paid at time scale 0.
    seconds(0.15);

    engine->time().setTimeScale(0.0f);
    handler.GiveReward();
    EXPECT_EQ(payer->paid, 3);
    seconds(5.0);  // no game time passes
    EXPECT_FALSE(handler.CanReward);
    handler.GiveReward();
    EXPECT_EQ(payer->paid, 3);
    engine->time().setTimeScale(1.0f);
    seconds(0.15);
    EXPECT_TRUE(handler.CanReward);
}

TEST_F(AdGateTest, AnAdoptedListKeepsItsConfiguredListenersThroughALaterActionRequest) {
    auto& handler = makeHandler();
    frame();
    auto list = std::make_shared<eng::EventList>();
    list->addConfigured(eng::Action(payer, &Payer::Configured));
    AdManager::ShowRewarded(list);
    EXPECT_EQ(handler.RewardEvent, list) << "adopted by reference, not copied";
    AdManager::ShowRewarded(eng::Action(payer, &Payer::Pay));
    EXPECT_EQ(list->runtimeCount(), 1u) << "the action went into the caller's own list";
    // GiveReward is called directly, so no ad has to be loaded or shown. It runs the configured
    // listener and the action once each.
    handler.GiveReward();
    EXPECT_EQ(payer->configured, 1);
    EXPECT_EQ(payer->paid, 1);

    AdManager::ShowRewarded(eng::Action(payer, &Payer::Configured));  // replaces the action, keeps the configured one
    // The previous payout closed the gate, so time must pass before the next one counts. That
    // payout then runs Configured twice, once as configured listener and once as action: 1 + 2 =
    // 3, while Pay is gone and stays at 1.
    seconds(0.15);
    handler.GiveReward();
    EXPECT_EQ(payer->configured, 3);
    EXPECT_EQ(payer->paid, 1);
}

}  // namespace
}  // namespace servicestest
