// The ad handler against networks that misbehave: every load failing for a
// minute, answers 30 s late, a payout reported twice, callbacks arriving
// from worker threads, ads closed before their end, and a player asking for
// ads every frame. Nothing crashes, a payout pays once, an ad not watched
// never pays, and no network is asked more than once per format and frame.
#include "ServicesFixture.h"

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "services/ads/AdManager.h"
#include "tests/support/Payer.h"

namespace servicestest {
namespace {

using services::AdManager;
using services::AdsHandler;

using testsupport::Payer;

// A player hammering both ad buttons: every frame, `taps` rewarded and
// interstitial requests from game code (inside the frame, as buttons run).
struct Hammer : eng::Component {
    Payer* payer = nullptr;
    int taps = 5;
    void onFrameTick() override {
        for (int i = 0; i < taps; ++i) {
            AdManager::ShowRewarded(eng::Action(payer, &Payer::Pay));
            AdManager::ShowInterstitial();
        }
    }
};

class UnreliableNetworksTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        handler = &startedHandler();
        payer = &scene->createObject("Payer").addComponent<Payer>();
    }

    // Full-screen units of both networks.
    std::vector<std::string> units() const {
        const auto s = testSettings();
        return {s.AdmobInterstitialID, s.AdmobRewardedID, s.AppLovinInterstitialID, s.AppLovinRewardedID};
    }
    std::map<std::string, int> loadCounts() const {
        std::map<std::string, int> out;
        for (const std::string& u : units()) out[u] = admob->loadCount(u) + max->loadCount(u);
        return out;
    }
    // A frame; fails when any unit was asked more than once in it.
    void boundedFrame(const char* what) {
        const auto before = loadCounts();
        frame();
        for (const auto& [unit, count] : loadCounts()) ASSERT_LE(count - before.at(unit), 1) << what << ": " << unit;
    }
    void failEverything() {
        for (const std::string& u : units()) {
            while (admob->failLoad(u)) {
            }
            while (max->failLoad(u)) {
            }
        }
    }
    void showRewarded() { AdManager::ShowRewarded(eng::Action(payer, &Payer::Pay)); }

    AdsHandler* handler = nullptr;
    Payer* payer = nullptr;
};

TEST_F(UnreliableNetworksTest, AMinuteOfFailuresWithThePlayerAskingEveryFrameStaysBoundedAndPaysNothing) {
    const auto s = testSettings();
    const int maxLoadsBefore = max->loadCount(s.AppLovinRewardedID);
    auto& hammer = scene->createObject("Hammer").addComponent<Hammer>();
    hammer.payer = payer;
    for (int i = 0; i < 3600; ++i) {
        failEverything();
        ASSERT_NO_FATAL_FAILURE(boundedFrame("failing network"));
    }
    hammer.object().destroy();
    EXPECT_EQ(payer->paid, 0);
    EXPECT_FALSE(admob->showing());
    EXPECT_FALSE(max->showing());
    EXPECT_GE(admob->loadCount(s.AdmobRewardedID), 1800) << "AdMob keeps trying";

    // The networks come back: the next request fills and pays once.
    failEverything();
    for (int i = 0; i < 180; ++i) boundedFrame("recovery");  // AppLovin's backed-off retry, the AdMob reload
    ASSERT_TRUE(admob->fillLoad(s.AdmobRewardedID));
    frame();
    showRewarded();
    ASSERT_TRUE(admob->showing());
    admob->finishShow();
    frame();
    EXPECT_EQ(payer->paid, 1);
    EXPECT_GT(max->loadCount(s.AppLovinRewardedID), maxLoadsBefore);
}

TEST_F(UnreliableNetworksTest, ThirtySecondLatencySpikesKeepOneRequestPerFormatAndFramePayOnce) {
    const auto s = testSettings();
    // Nothing answers for 30 s while the player asks once a second.
    for (int i = 0; i < 30 * 60; ++i) {
        if (i % 60 == 0) showRewarded();
        ASSERT_NO_FATAL_FAILURE(boundedFrame("slow network"));
    }
    // Every answer arrives at once, the earliest requests' included.
    while (admob->fillLoad(s.AdmobRewardedID)) {
    }
    while (max->fillLoad(s.AppLovinRewardedID)) {
    }
    frame();
    showRewarded();
    ASSERT_TRUE(admob->showing() || max->showing());
    if (admob->showing())
        admob->finishShow();
    else
        max->finishShow();
    frame();
    EXPECT_EQ(payer->paid, 1);
    EXPECT_FALSE(admob->showing() || max->showing()) << "one request, one ad";
}

TEST_F(UnreliableNetworksTest, APayoutReportedTwiceWithinATenthOfASecondPaysOnce) {
    const auto s = testSettings();
    ASSERT_TRUE(max->fillLoad(s.AppLovinRewardedID));
    frame();
    AdsHandler::AdsPriority_Reward = 2;
    showRewarded();
    ASSERT_TRUE(max->showing());
    max->finishShow();
    frame();
    ASSERT_EQ(payer->paid, 1);
    frame(0.05);  // the network reports the same payout again
    handler->OnAppLovinRewardedAdReceivedRewardEvent(s.AppLovinRewardedID, applovin::Reward{}, applovin::AdInfo{});
    frame();
    EXPECT_EQ(payer->paid, 1);

    // Both networks report in one frame (a mediated ad): one payout.
    seconds(0.5);
    ASSERT_TRUE(admob->fillLoad(s.AdmobRewardedID));
    frame();
    AdsHandler::AdsPriority_Reward = 1;
    showRewarded();
    ASSERT_TRUE(admob->showing());
    admob->finishShow();
    handler->OnAppLovinRewardedAdReceivedRewardEvent(s.AppLovinRewardedID, applovin::Reward{}, applovin::AdInfo{});
    frame();
    EXPECT_EQ(payer->paid, 2);
}

TEST_F(UnreliableNetworksTest, CallbacksFromWorkerThreadsRunOnTheMainThreadAtTheDrain) {
    const auto s = testSettings();
    ASSERT_TRUE(max->fillLoad(s.AppLovinRewardedID));
    frame();
    AdsHandler::AdsPriority_Reward = 2;
    showRewarded();
    ASSERT_TRUE(max->showing());

    // Eight SDK threads report the payout and a burst of load failures at once.
    const std::thread::id mainThread = std::this_thread::get_id();
    std::atomic<int> offMain{0};
    eng::Handle<AdsHandler> self(handler);
    std::vector<std::thread> workers;
    for (int t = 0; t < 8; ++t)
        workers.emplace_back([&, self] {
            for (int i = 0; i < 50; ++i)
                engine->dispatch().post([&, self] {
                    if (std::this_thread::get_id() != mainThread) ++offMain;
                    if (AdsHandler* h = self.get()) {
                        h->OnAppLovinRewardedAdReceivedRewardEvent(s.AppLovinRewardedID, applovin::Reward{}, applovin::AdInfo{});
                        h->OnAppLovinInterstitialLoadFailedEvent(s.AppLovinInterstitialID, applovin::ErrorInfo{});
                    }
                });
        });
    for (auto& w : workers) w.join();
    EXPECT_EQ(payer->paid, 0) << "nothing runs before the drain";
    boundedFrame("threaded callbacks");
    EXPECT_EQ(offMain.load(), 0);
    EXPECT_EQ(payer->paid, 1);
    EXPECT_TRUE(engine->dispatch().empty());
    // 400 failures scheduled 400 retries: after 2, 4, 8, 16 and 32 s, then 395
    // of them all due at 64 s, which still make one request.
    const int before = max->loadCount(s.AppLovinInterstitialID);
    for (int i = 0; i < 66 * 60; ++i) ASSERT_NO_FATAL_FAILURE(boundedFrame("retries after the burst"));
    EXPECT_EQ(max->loadCount(s.AppLovinInterstitialID), before + 6);
}

TEST_F(UnreliableNetworksTest, AnAdClosedBeforeItsEndNeverPaysOnEitherNetwork) {
    const auto s = testSettings();
    struct Case {
        int priority;
        const char* network;
    };
    for (const Case c : {Case{1, "AdMob"}, Case{2, "AppLovin"}}) {
        SCOPED_TRACE(c.network);
        AdsHandler::AdsPriority_Reward = c.priority;
        if (c.priority == 1) {
            while (admob->fillLoad(s.AdmobRewardedID)) {
            }
        } else {
            while (max->fillLoad(s.AppLovinRewardedID)) {
            }
        }
        frame();
        showRewarded();
        if (c.priority == 1) {
            ASSERT_TRUE(admob->showing());
            admob->closeShow();
        } else {
            ASSERT_TRUE(max->showing());
            max->hideShow();
        }
        seconds(1.0);
        EXPECT_EQ(payer->paid, 0);
        showRewarded();  // asked again at once: the closed ad is gone, nothing shows or pays
        frame();
        EXPECT_FALSE(admob->showing() || max->showing());
        EXPECT_EQ(payer->paid, 0);
    }
}

}  // namespace
}  // namespace servicestest
