/*
 * Runs AppLovin and AdMob side by side: starts both SDKs, loads full-screen ads ahead of need, and
 * shows, moves and hides banners and MRECs. A show request asks the network its priority value
 * puts first; if that has nothing ready, its reload is set going and the other network is tried.
 * SDK events come back into this object: closed or failed interstitials and rewarded ads lead to a
 * new load, earned rewards meet in GiveReward, and banner loads raise the flags ShowBanner chooses
 * by. AppLovin banner calls do nothing until start-up has created that banner.
 */
#include "services/ads/AdsHandler.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/ads/AdPositions.h"
#include "services/ads/MemoryChecker.h"

namespace services {

// Both services are looked up at each use and may be null, so every caller tests the result before
// using it.
gma::MobileAds* AdsHandler::admob() const { return engine().service<gma::MobileAds>(); }
applovin::MaxSdk* AdsHandler::max() const { return engine().service<applovin::MaxSdk>(); }

// The ids are read when a request is made, so a change here affects later loads and leaves ads
// already requested alone. The AppLovin key is read once, in ApplovinInitialyze, and has to be in
// place by then.
void AdsHandler::applySettings(const AdsSettings& settings) {
    AppLovinSdkKey = settings.AppLovinSdkKey;
    AppLovinOpenAppID = settings.AppLovinOpenAppID;
    AppLovinInterstitialID = settings.AppLovinInterstitialID;
    AppLovinRewardedID = settings.AppLovinRewardedID;
    AppLovinBannerID = settings.AppLovinBannerID;
    AppLovinMRECID = settings.AppLovinMRECID;
    AdmobOpenAppID = settings.AdmobOpenAppID;
    AdmobInterstitialID = settings.AdmobInterstitialID;
    AdmobRewardedID = settings.AdmobRewardedID;
    AdmobBannerID = settings.AdmobBannerID;
    AdmobBannerID_Right = settings.AdmobBannerID_Right;
    AdmobMRECID = settings.AdmobMRECID;
    BannerReCallTime = settings.BannerReCallTime;
}

// ---------------------------------------------------------------- set-up

void AdsHandler::onFirstFrame() {
    // A duplicate has asked for its own removal by now and must not go on to start the SDKs a
    // second time.
    if (!MakeSingleton()) return;
    startRoutine(LaunchSequence());
}

// AppLovin is asked to start before AdMob, and the test ids go in last. Each load reads its id at
// that moment, so loads made after this routine has finished use whatever canEnableTestIDS left in
// the fields.
eng::Routine AdsHandler::LaunchSequence() {
    co_await eng::WaitSeconds{2.0f};
    ApplovinInitialyze();
    AdmobInitialyze();
    canEnableTestIDS();
}

// The first handler to get here keeps the place and its object outlives scene changes. A second
// one, say from a scene loaded later, finds it registered, removes itself and returns false.
bool AdsHandler::MakeSingleton() {
    AdsHandler* registered = Singleton.get();
    if (registered && registered != this) {
        destroy();  // only this component: its object may carry other things
        return false;
    }
    Singleton = eng::Handle<AdsHandler>(this);
    object().keepAcrossScenes();
    return true;
}

void AdsHandler::ApplovinInitialyze() {
    // With memory short the AppLovin start is skipped and LaunchSequence does not try it again;
    // maxBannerCreated_ then stays false and the AppLovin banner calls return early.
    if (MemoryChecker::NotEnoughMemory()) return;
    applovin::MaxSdk* sdk = max();
    if (!sdk) return;
    // Subscribed before InitializeSdk, so the event cannot fire with nobody listening.
    sdk->Callbacks().OnSdkInitializedEvent.subscribe(bound(&AdsHandler::OnAppLovinSdkInitialized));
    sdk->SetSdkKey(AppLovinSdkKey);
    sdk->InitializeSdk();
}

// Each of the three set-up calls checks memory for itself, so one format can be set up while a
// later one is skipped.
void AdsHandler::OnAppLovinSdkInitialized(const applovin::SdkConfiguration&) {
    if (applovin::MaxSdk* sdk = max()) sdk->Callbacks().AppOpen.OnAdHiddenEvent.subscribe(bound(&AdsHandler::OnAppLovinAppOpenHidden));
    InitializeAppLovinInterstitialAds();
    InitializeAppLovinRewardedAds();
    InitializeAppLovinBannerAds();
}

void AdsHandler::AdmobInitialyze() {
    if (gma::MobileAds* sdk = admob()) sdk->Initialize(bound(&AdsHandler::OnAdmobInitialized));
}

// The full-screen formats are requested first. CreateBanner then makes its views at Top and hides
// them, so that a later ShowBanner can find one already loaded.
void AdsHandler::OnAdmobInitialized(const gma::InitializationStatus&) {
    LoadAdmobAppOpenAd();
    LoadAdmobInterstitialAd();
    LoadAdmobRewardedAd();
    CreateBanner(BannerPosition::Top);
}

// Replaces the AdMob ids alone; the AppLovin ids stay as configured. A call to applySettings after
// this would put the configured AdMob ids back.
void AdsHandler::canEnableTestIDS() {
    if (!EnableTestIDS) return;
    AdmobOpenAppID = gma::kTestAppOpenUnit;
    AdmobInterstitialID = gma::kTestInterstitialUnit;
    AdmobRewardedID = gma::kTestRewardedUnit;
    AdmobBannerID = gma::kTestBannerUnit;
    AdmobBannerID_Right = gma::kTestBannerUnit;
    AdmobMRECID = gma::kTestBannerUnit;
}

void AdsHandler::LoadAdRequest() {
    // No frame count is negative, so -1 matches no frame and each of the four loads below gets its
    // turn.
    requestFrames_ = {-1, -1, -1, -1};  // an explicit request for every format asks again
    LoadAppLovinInterstitialAd();
    LoadAppLovinRewardedAd();
    LoadAdmobInterstitialAd();
    LoadAdmobRewardedAd();
}

// ------------------------------------------------------ AppLovin full-screen

void AdsHandler::InitializeAppLovinInterstitialAds() {
    if (MemoryChecker::NotEnoughMemory()) return;
    applovin::MaxSdk* sdk = max();
    if (!sdk) return;
    auto& events = sdk->Callbacks().Interstitial;
    events.OnAdLoadedEvent.subscribe(bound(&AdsHandler::OnAppLovinInterstitialLoadedEvent));
    events.OnAdLoadFailedEvent.subscribe(bound(&AdsHandler::OnAppLovinInterstitialLoadFailedEvent));
    events.OnAdHiddenEvent.subscribe(bound(&AdsHandler::OnAppLovinInterstitialHiddenEvent));
    events.OnAdDisplayFailedEvent.subscribe(bound(&AdsHandler::OnAppLovinInterstitialAdFailedToDisplayEvent));
    // Requested after the four handlers are in place, so even an immediate failure reaches the
    // retry code.
    LoadAppLovinInterstitialAd();
}

// Follows the same order as the interstitials, with one more event: the received reward, which is
// how an AppLovin ad reaches GiveReward. Hiding the ad pays nothing and just loads the next one.
void AdsHandler::InitializeAppLovinRewardedAds() {
    if (MemoryChecker::NotEnoughMemory()) return;
    applovin::MaxSdk* sdk = max();
    if (!sdk) return;
    auto& events = sdk->Callbacks().Rewarded;
    events.OnAdLoadedEvent.subscribe(bound(&AdsHandler::OnAppLovinRewardedAdLoadedEvent));
    events.OnAdLoadFailedEvent.subscribe(bound(&AdsHandler::OnAppLovinRewardedAdLoadFailedEvent));
    events.OnAdHiddenEvent.subscribe(bound(&AdsHandler::OnAppLovinRewardedAdHiddenEvent));
    events.OnAdDisplayFailedEvent.subscribe(bound(&AdsHandler::OnAppLovinRewardedAdFailedToDisplayEvent));
    events.OnAdReceivedRewardEvent.subscribe(bound(&AdsHandler::OnAppLovinRewardedAdReceivedRewardEvent));
    LoadAppLovinRewardedAd();
}

// Lets one request per format through in a frame. With the slot at 120, another call in frame 120
// gets false, while a call in frame 121 gets true and moves the slot on. A true answer uses up the
// turn, so callers test the SDK and memory first and ask this last.
bool AdsHandler::firstRequestThisFrame(Request request) {
    long& last = requestFrames_[static_cast<std::size_t>(request)];
    const long frame = engine().time().frameCount();
    if (last == frame) return false;
    last = frame;
    return true;
}

void AdsHandler::LoadAppLovinInterstitialAd() {
    applovin::MaxSdk* sdk = max();
    if (sdk && firstRequestThisFrame(Request::AppLovinInterstitial)) sdk->LoadInterstitial(AppLovinInterstitialID);
}

void AdsHandler::LoadAppLovinRewardedAd() {
    applovin::MaxSdk* sdk = max();
    if (sdk && firstRequestThisFrame(Request::AppLovinRewarded)) sdk->LoadRewardedAd(AppLovinRewardedID);
}

namespace {

// 2, 4, 8, 16, 32, then 64 s for every further consecutive failure.
float retryDelay(int attempt) { return static_cast<float>(1 << std::clamp(attempt, 0, 6)); }

}  // namespace

// A loaded ad ends the run of failures, so the next failure waits 2 s again and not the longer
// step reached before.
void AdsHandler::OnAppLovinInterstitialLoadedEvent(const std::string&, const applovin::AdInfo&) {
    AppLovinInterstitialRetryAttempt = 0;
}

void AdsHandler::OnAppLovinRewardedAdLoadedEvent(const std::string&, const applovin::AdInfo&) {
    AppLovinRewardedRetryAttempt = 0;
}

// The count goes up before the delay is worked out: the first failure makes it 1 and 1 << 1 gives
// 2 s, the third makes it 3 and gives 8 s. The count itself goes on growing past 6; retryDelay
// limits just the shift.
void AdsHandler::OnAppLovinInterstitialLoadFailedEvent(const std::string&, const applovin::ErrorInfo&) {
    ++AppLovinInterstitialRetryAttempt;
    invoke(&AdsHandler::LoadAppLovinInterstitialAd, retryDelay(AppLovinInterstitialRetryAttempt));
}

// Counted apart from the interstitials, so failures in one format do not lengthen the wait of the
// other.
void AdsHandler::OnAppLovinRewardedAdLoadFailedEvent(const std::string&, const applovin::ErrorInfo&) {
    ++AppLovinRewardedRetryAttempt;
    invoke(&AdsHandler::LoadAppLovinRewardedAd, retryDelay(AppLovinRewardedRetryAttempt));
}

// Unlike a failed load, a failed display asks for a new ad at once and leaves the retry count
// alone.
void AdsHandler::OnAppLovinInterstitialAdFailedToDisplayEvent(const std::string&, const applovin::ErrorInfo&,
                                                              const applovin::AdInfo&) {
    LoadAppLovinInterstitialAd();
}

void AdsHandler::OnAppLovinRewardedAdFailedToDisplayEvent(const std::string&, const applovin::ErrorInfo&,
                                                          const applovin::AdInfo&) {
    LoadAppLovinRewardedAd();
}

// An interstitial can be shown once, so the next is requested as soon as this one closes, to be
// ready for a later ShowInterstitial.
void AdsHandler::OnAppLovinInterstitialHiddenEvent(const std::string&, const applovin::AdInfo&) {
    LoadAppLovinInterstitialAd();
}

void AdsHandler::OnAppLovinRewardedAdHiddenEvent(const std::string&, const applovin::AdInfo&) {
    LoadAppLovinRewardedAd();
}

// The contents of the Reward are ignored; what gets paid is the list that SetReward installed.
void AdsHandler::OnAppLovinRewardedAdReceivedRewardEvent(const std::string&, const applovin::Reward&,
                                                         const applovin::AdInfo&) {
    GiveReward();
}

// More than a query: a false answer also books a load for 2 s later. The caller does not wait for
// it and turns to AdMob for the present request. A missing SDK counts as not ready.
bool AdsHandler::canShowAppLovinInterstitial() {
    applovin::MaxSdk* sdk = max();
    const bool ready = sdk && sdk->IsInterstitialReady(AppLovinInterstitialID);
    if (!ready) invoke(&AdsHandler::LoadAppLovinInterstitialAdWithCheck, 2.0f);
    return ready;
}

// Same contract as for interstitials. The later load is booked even when AdMob then serves the
// request, so AppLovin can be ready for the next one.
bool AdsHandler::canShowAppLovinRewarded() {
    applovin::MaxSdk* sdk = max();
    const bool ready = sdk && sdk->IsRewardedAdReady(AppLovinRewardedID);
    if (!ready) invoke(&AdsHandler::LoadAppLovinRewardedAdWithCheck, 2.0f);
    return ready;
}

// Readiness is asked again because an ad may have arrived during the 2 s wait, and a second load
// would then be needless. The request goes through LoadAppLovinInterstitialAd, so the limit of one
// per frame holds here too.
void AdsHandler::LoadAppLovinInterstitialAdWithCheck() {
    applovin::MaxSdk* sdk = max();
    if (sdk && !sdk->IsInterstitialReady(AppLovinInterstitialID)) LoadAppLovinInterstitialAd();
}

void AdsHandler::LoadAppLovinRewardedAdWithCheck() {
    applovin::MaxSdk* sdk = max();
    if (sdk && !sdk->IsRewardedAdReady(AppLovinRewardedID)) LoadAppLovinRewardedAd();
}

// Does not test readiness itself; ShowInterstitial calls it after canShowAppLovinInterstitial has
// said yes.
void AdsHandler::ShowAppLovinInterstitial() {
    if (applovin::MaxSdk* sdk = max()) sdk->ShowInterstitial(AppLovinInterstitialID);
}

void AdsHandler::ShowAppLovinRewarded_() {
    if (applovin::MaxSdk* sdk = max()) sdk->ShowRewardedAd(AppLovinRewardedID);
}

// -------------------------------------------------------- AppLovin app-open

void AdsHandler::ApplovinOnPause(bool status) {
    // Acts on a false status alone; true does nothing.
    if (!status) ShowApplovinAppOpen();
}

void AdsHandler::ShowApplovinAppOpen() {
    applovin::MaxSdk* sdk = max();
    if (!sdk || !sdk->IsAppOpenAdReady(AppLovinOpenAppID)) return;
    eng::Log::debug("AppLovin Open App");
    sdk->ShowAppOpenAd(AppLovinOpenAppID);
}

void AdsHandler::LoadAppLovinOpenAppAd() {
    if (applovin::MaxSdk* sdk = max()) sdk->LoadAppOpenAd(AppLovinOpenAppID);
}

// Keeps a chain going: each app-open ad that closes asks for the next.
void AdsHandler::OnAppLovinAppOpenHidden(const std::string&, const applovin::AdInfo&) { LoadAppLovinOpenAppAd(); }

// ---------------------------------------------------------- AdMob full-screen

void AdsHandler::LoadAdmobAppOpenAd() {
    if (!CanAppOpen) return;
    gma::MobileAds* sdk = admob();
    if (!sdk) return;
    // The old ad is released before the request goes out, so the field is empty until a new ad
    // arrives and stays empty if the load fails.
    if (AdmobOpenAppAd) {
        AdmobOpenAppAd->Destroy();
        AdmobOpenAppAd.reset();
    }
    // The answer may come after this component is gone, so the callback holds a handle and looks
    // the handler up again.
    eng::Handle<AdsHandler> self(this);
    sdk->LoadAppOpenAd(AdmobOpenAppID, gma::AdRequest{},
                       [self](std::shared_ptr<gma::AppOpenAd> ad, const std::optional<gma::LoadAdError>& error) {
                           AdsHandler* handler = self.get();
                           if (!handler || !ad || error) return;  // a failed app-open ad is not retried
                           handler->AdmobOpenAppAd = ad;
                           // Shown as soon as it has loaded, not kept for a later call.
                           if (ad->CanShowAd()) ad->Show();
                       });
}

// Puts the next AdMob load off to the dispatch queue. A load made straight from a result that came
// in the frame of its own request would be turned down by firstRequestThisFrame and the chain of
// reloads would stop.
void AdsHandler::reloadNextFrame(void (AdsHandler::*load)()) {
    // The member pointer also picks the flag. Any function other than LoadAdmobInterstitialAd
    // counts as the rewarded load, so a third format would need a flag of its own.
    bool& queued = load == &AdsHandler::LoadAdmobInterstitialAd ? reloadInterstitialQueued_ : reloadRewardedQueued_;
    if (queued) return;  // one repeat per format and frame, however many results came in
    queued = true;
    eng::Handle<AdsHandler> self(this);
    // The flag is cleared before the load runs, so a failure reported from inside that load can
    // queue the next repeat. If the handler is gone by then, nothing is loaded.
    engine().dispatch().post([self, load] {
        AdsHandler* handler = self.get();
        if (!handler) return;
        (load == &AdsHandler::LoadAdmobInterstitialAd ? handler->reloadInterstitialQueued_
                                                      : handler->reloadRewardedQueued_) = false;
        (handler->*load)();
    });
}

// The order of the tests matters: memory and SDK come before firstRequestThisFrame, so a call that
// cannot load does not use up the frame's turn. The current ad is destroyed after all three have
// passed, so a refused call leaves it in place.
void AdsHandler::LoadAdmobInterstitialAd() {
    if (MemoryChecker::NotEnoughMemory()) return;
    gma::MobileAds* sdk = admob();
    if (!sdk || !firstRequestThisFrame(Request::AdmobInterstitial)) return;
    if (AdmobInterstitialAd) {
        AdmobInterstitialAd->Destroy();
        AdmobInterstitialAd.reset();
    }
    eng::Handle<AdsHandler> self(this);
    sdk->LoadInterstitialAd(
        AdmobInterstitialID, gma::AdRequest{},
        [self](std::shared_ptr<gma::InterstitialAd> ad, const std::optional<gma::LoadAdError>& error) {
            AdsHandler* handler = self.get();
            if (!handler) return;
            // Either sign counts as failure, a missing ad or an error beside it, and the field is
            // left as it was.
            if (!ad || error) {
                handler->reloadNextFrame(&AdsHandler::LoadAdmobInterstitialAd);
                return;
            }
            handler->AdmobInterstitialAd = ad;
            // Both callbacks capture the handle and not the ad. Holding the ad's shared pointer in
            // its own events would make a cycle, and the ad would never be freed.
            ad->OnAdFullScreenContentClosed.subscribe([self] {
                if (AdsHandler* h = self.get()) h->reloadNextFrame(&AdsHandler::LoadAdmobInterstitialAd);
            });
            ad->OnAdFullScreenContentFailed.subscribe([self](const gma::AdError&) {
                if (AdsHandler* h = self.get()) h->reloadNextFrame(&AdsHandler::LoadAdmobInterstitialAd);
            });
        });
}

// Mirrors the interstitial load, with its own frame slot and its own queued flag. The reward is
// not hooked up here: ShowAdmobRewardedAd_ hands that callback to Show, while these events just
// fetch the next ad.
void AdsHandler::LoadAdmobRewardedAd() {
    if (MemoryChecker::NotEnoughMemory()) return;
    gma::MobileAds* sdk = admob();
    if (!sdk || !firstRequestThisFrame(Request::AdmobRewarded)) return;
    if (AdmobRewardedAd) {
        AdmobRewardedAd->Destroy();
        AdmobRewardedAd.reset();
    }
    eng::Handle<AdsHandler> self(this);
    sdk->LoadRewardedAd(AdmobRewardedID, gma::AdRequest{},
                        [self](std::shared_ptr<gma::RewardedAd> ad, const std::optional<gma::LoadAdError>& error) {
                            AdsHandler* handler = self.get();
                            if (!handler) return;
                            if (!ad || error) {
                                handler->reloadNextFrame(&AdsHandler::LoadAdmobRewardedAd);
                                return;
                            }
                            handler->AdmobRewardedAd = ad;
                            ad->OnAdFullScreenContentClosed.subscribe([self] {
                                if (AdsHandler* h = self.get()) h->reloadNextFrame(&AdsHandler::LoadAdmobRewardedAd);
                            });
                            ad->OnAdFullScreenContentFailed.subscribe([self](const gma::AdError&) {
                                if (AdsHandler* h = self.get()) h->reloadNextFrame(&AdsHandler::LoadAdmobRewardedAd);
                            });
                        });
}

// A false answer also starts a load at once, within the limit of one per frame. That load destroys
// an ad which is held but can no longer be shown. The new ad serves a later request, not this one.
bool AdsHandler::canShowAdmobInterstitialAd() {
    if (AdmobInterstitialAd && AdmobInterstitialAd->CanShowAd()) return true;
    LoadAdmobInterstitialAd();
    return false;
}

bool AdsHandler::canShowAdmobRewardedAd() {
    if (AdmobRewardedAd && AdmobRewardedAd->CanShowAd()) return true;
    LoadAdmobRewardedAd();
    return false;
}

void AdsHandler::ShowAdmobInterstitialAd() {
    if (AdmobInterstitialAd) AdmobInterstitialAd->Show();
}

void AdsHandler::ShowAdmobRewardedAd_() {
    if (!AdmobRewardedAd) return;
    eng::Handle<AdsHandler> self(this);
    // AdMob reports the reward through the callback given to Show, where AppLovin uses an event;
    // both end in GiveReward.
    AdmobRewardedAd->Show([self](const gma::Reward&) {
        if (AdsHandler* handler = self.get()) handler->GiveReward();
    });
}

// ----------------------------------------------------- the facade's contract

void AdsHandler::SetReward(const eng::Action& rewardFunction) {
    // Emptied first, so a request cannot pay what an earlier one left behind. An empty Action adds
    // no listener, and the ad then pays nothing.
    RewardEvent->removeAllListeners();
    if (!(rewardFunction == eng::Action())) RewardEvent->addListener(rewardFunction);
}

void AdsHandler::SetReward(const eng::SharedEventList& rewardFunction) {
    RewardEvent->removeAllListeners();
    // A null list leaves the current one in place, now empty, so this cannot make RewardEvent null
    // and GiveReward can use it without a test.
    if (rewardFunction) RewardEvent = rewardFunction;
}

void AdsHandler::ShowReward() {
    // Value 2 puts AppLovin first, 1 puts AdMob first, and any other value shows nothing. The
    // can-show calls have side effects: the first network's reload starts when it has nothing
    // ready, and the second network is not asked at all when the first can show.
    switch (AdsPriority_Reward.value()) {
        case 2:
            if (canShowAppLovinRewarded())
                ShowAppLovinRewarded_();
            else if (canShowAdmobRewardedAd())
                ShowAdmobRewardedAd_();
            break;
        case 1:
            if (canShowAdmobRewardedAd())
                ShowAdmobRewardedAd_();
            else if (canShowAppLovinRewarded())
                ShowAppLovinRewarded_();
            break;
        default: break;
    }
}

void AdsHandler::ShowInterstitial() {
    // Interstitials have a priority value of their own, read at each request, so they may favour a
    // different network from rewarded ads.
    switch (AdsPriority_Interstitial.value()) {
        case 2:
            if (canShowAppLovinInterstitial())
                ShowAppLovinInterstitial();
            else if (canShowAdmobInterstitialAd())
                ShowAdmobInterstitialAd();
            break;
        case 1:
            if (canShowAdmobInterstitialAd())
                ShowAdmobInterstitialAd();
            else if (canShowAppLovinInterstitial())
                ShowAppLovinInterstitial();
            break;
        default: break;
    }
}

// Both networks pay through here. After a payout the gate stays shut for 0.1 s, so a second reward
// event within that time, from either network, is dropped and not paid later.
void AdsHandler::GiveReward() {
    if (!CanReward) return;
    // Closed before the list runs, so a listener that somehow pays again
    // cannot pay twice; the list is held so a listener may install another.
    CanReward = false;
    eng::SharedEventList list = RewardEvent;
    list->invoke();
    invoke(&AdsHandler::EnableReward, 0.1f);
}

void AdsHandler::EnableReward() { CanReward = true; }

// ------------------------------------------------------- banners and MRECs

void AdsHandler::CreateBanner(BannerPosition bannerPosition) {
    // Makes AdMob views alone; AppLovin's banner is created in InitializeAppLovinBannerAds. That
    // is why priorities 1 and 2, which differ in the network ShowBanner prefers, prepare the same
    // adaptive view here.
    switch (AdsPriority_Banner.value()) {
        case 1:
        case 2: ShowAdmobAdaptiveBanner(bannerPosition); break;
        case 3:
            ShowAdmobBannerDouble(bannerPosition);
            ShowAdmobAdaptiveBanner(bannerPosition);
            break;
        case 4: ShowAdmobBanner(bannerPosition); break;
        default: break;
    }
    // Made whatever the banner priority is, because ShowMREC under its priority 1 uses AdMob just
    // when this view exists.
    ShowAdmobMREC(MRECPosition::BottomLeft);
    // The views keep loading while hidden.
    HideAdmobAdaptive();
    HideAdmobBanner();
    HideAdmobBannerDouble();
    HideAdmobMREC();
}

void AdsHandler::ShowBanner(BannerPosition bannerPosition) {
    // Every banner hidden first, as the facade's HideBanner does.
    HideAppLovinBanner();
    HideAdmobBanner();
    HideAdmobBannerDouble();
    HideAdmobAdaptive();
    switch (AdsPriority_Banner.value()) {
        case 1:
            if (AdmobAdaptive && isAdaptiveLoaded) {
                ShowAdmobAdaptiveBanner(bannerPosition);
                return;
            }
            // A new adaptive view is asked for at Top because a corner would give no view at all.
            // Once it has loaded, a later ShowBanner moves it to the place wanted then.
            ShowAdmobAdaptiveBanner(BannerPosition::Top);
            // Meanwhile AppLovin fills in if its banner has loaded. If not, ReCallBanner makes the
            // whole choice again after BannerReCallTime seconds.
            if (isMaxBannerLoaded)
                ShowAppLovinAdaptiveBanner(bannerPosition);
            else
                startRoutine(ReCallBanner(bannerPosition));
            return;
        case 2:
            // The reverse of priority 1: AppLovin first, then a loaded adaptive view.
            if (isMaxBannerLoaded) {
                ShowAppLovinAdaptiveBanner(bannerPosition);
                return;
            }
            if (AdmobAdaptive && isAdaptiveLoaded) {
                ShowAdmobAdaptiveBanner(bannerPosition);
                return;
            }
            // With neither ready, an adaptive load is started and the double banner fills the gap;
            // when the adaptive view loads, watchBanner hides the double one.
            ShowAdmobAdaptiveBanner(BannerPosition::Top);
            ShowAdmobBannerDouble(bannerPosition);
            return;
        case 3: ShowAdmobBannerDouble(bannerPosition); return;
        case 4:
            // A false answer has already begun loading a hidden AdMob banner for a later call, so
            // AppLovin covers this one.
            if (canShowAdmobBanner())
                ShowAdmobBanner(bannerPosition);
            else
                ShowAppLovinAdaptiveBanner(bannerPosition);
            return;
        default: return;
    }
}

// Under priority 1 a round that still finds nothing loaded starts another, so the rounds go on
// until the adaptive view or the AppLovin banner has loaded. The priority is read anew each time.
eng::Routine AdsHandler::ReCallBanner(BannerPosition bannerPosition) {
    co_await eng::WaitSeconds{static_cast<float>(BannerReCallTime)};
    ShowBanner(bannerPosition);  // the handler's own, past the facade's gate
    eng::Log::debug("ReCallBanner :" + AdManager::positionName(bannerPosition));
}

void AdsHandler::ShowMREC(MRECPosition mRECPosition) {
    switch (AdsPriority_MREC.value()) {
        case 1:
            // Asks whether the view exists, not whether its ad has arrived.
            if (AdmobMRECAd)
                ShowAdmobMREC(mRECPosition);
            else
                ShowAppLovinMREC(mRECPosition);
            return;
        case 2: ShowAppLovinMREC(mRECPosition); return;
        default: return;
    }
}

// Hooks up the log lines and, where given, the loaded flag of a new view. Callers do this before
// LoadAd so that an early result is not missed. A null loadedFlag means no one tracks this view's
// loading.
void AdsHandler::watchBanner(const std::shared_ptr<gma::BannerView>& view, const char* name, bool* loadedFlag,
                             bool adaptive) {
    eng::Handle<AdsHandler> self(this);
    // Weak because the callback is stored in the view itself: a shared pointer there would keep
    // the view alive for ever.
    std::weak_ptr<gma::BannerView> weak = view;
    const std::string label = name;
    view->OnBannerAdLoaded.subscribe([self, weak, label, loadedFlag, adaptive] {
        AdsHandler* handler = self.get();
        auto shown = weak.lock();
        if (!handler || !shown) return;
        const auto response = shown->GetResponseInfo();
        eng::Log::debug(label + " loaded an ad with response : " + (response ? response->ToString() : std::string()));
        // An adaptive view takes over when its ad arrives, so the banners that filled in for it
        // are hidden.
        if (adaptive) {
            handler->HideAdmobBannerDouble();
            handler->HideAppLovinBanner();
        }
        // The flag is a field of the handler, so it may be written just because the handle above
        // has proved the handler alive.
        if (loadedFlag) *loadedFlag = true;
    });
    // A failure is logged and nothing more; the loaded flag keeps its value and no new load starts
    // here.
    view->OnBannerAdLoadFailed.subscribe([self, label](const gma::LoadAdError& error) {
        if (!self.get()) return;
        eng::Log::error(label + " failed to load an ad with error : " + error.ToString());
    });
}

void AdsHandler::ShowAdmobBanner(BannerPosition bannerPosition) {
    // A loaded view is moved and shown again with no new request, which is why the flag is tested
    // along with the pointer.
    if (AdmobBannerAd && isBannerLoaded) {
        AdmobBannerAd->Hide();
        AdmobBannerAd->SetPosition(AdPositions::standardExisting(bannerPosition));
        AdmobBannerAd->Show();
        eng::Log::debug("ShowAdmobBanner_Shown");
        return;
    }
    // A view that exists but has not reported a load is dropped and replaced. This call also
    // resets isBannerLoaded, so the flag speaks for the new view from here on.
    DestroyAdmobBanner();
    gma::MobileAds* sdk = admob();
    if (!sdk) return;
    AdmobBannerAd = sdk->CreateBannerView(AdmobBannerID, gma::AdSize::Banner, AdPositions::standardNew(bannerPosition));
    gma::AdRequest request;
    // The extra has to be in the request before LoadAd; it applies to this load, and moving the
    // view later does not change it.
    if (Collapsible_Banner) request.Extras["collapsible"] = AdPositions::collapsible(bannerPosition);
    watchBanner(AdmobBannerAd, "Banner View", &isBannerLoaded, false);
    AdmobBannerAd->LoadAd(request);
    eng::Log::debug("ShowAdmobBanner_Loaded");
}

void AdsHandler::ShowAdmobAdaptiveBanner(BannerPosition adaptiveBannerPosition) {
    if (AdmobAdaptive && isAdaptiveLoaded) {
        AdmobAdaptive->Hide();
        AdmobAdaptive->SetPosition(AdPositions::adaptiveExisting(adaptiveBannerPosition));
        AdmobAdaptive->Show();
        eng::Log::debug("ShowAdmobAdaptiveBanner_Shown");
        return;
    }
    // Runs before the position is checked: for a corner the unloaded view is removed and no new
    // one is made, while Top and Bottom go on to a fresh load.
    DestroyAdmobAdaptive();
    const auto position = AdPositions::adaptiveNew(adaptiveBannerPosition);
    gma::MobileAds* sdk = admob();
    if (!position || !sdk) return;
    // The size follows the screen's orientation at this moment; showing the view again later does
    // not work it out anew.
    const auto size = gma::AdSize::GetCurrentOrientationAnchoredAdaptiveBannerAdSizeWithWidth(gma::AdSize::FullWidth);
    AdmobAdaptive = sdk->CreateBannerView(AdmobBannerID, size, *position);
    watchBanner(AdmobAdaptive, "Banner Adaptive", &isAdaptiveLoaded, true);
    AdmobAdaptive->LoadAd(gma::AdRequest{});
    eng::Log::debug("ShowAdmobAdaptiveBanner_Loaded");
}

void AdsHandler::ShowAdmobBannerDouble(BannerPosition bannerPosition) {
    const auto existing = AdPositions::doubleExisting(bannerPosition);
    if (AdmobBannerAd_Right) {
        AdmobBannerAd_Right->Hide();
        AdmobBannerAd_Right->SetPosition(existing.second);
        AdmobBannerAd_Right->Show();
        return;
    }
    if (AdmobBannerAd) {
        AdmobBannerAd->Hide();
        AdmobBannerAd->SetPosition(existing.first);
        AdmobBannerAd->Show();
        return;
    }
    // The position and the SDK are tested before either view is made, so a corner yields neither
    // half. The left half lives in AdmobBannerAd, the field the standard banner also uses, and its
    // load does not raise isBannerLoaded.
    const auto positions = AdPositions::doubleNew(bannerPosition);
    gma::MobileAds* sdk = admob();
    if (!positions || !sdk) return;
    AdmobBannerAd = sdk->CreateBannerView(AdmobBannerID, gma::AdSize::Banner, positions->first);
    watchBanner(AdmobBannerAd, "BannerLeft View", nullptr, false);
    AdmobBannerAd->LoadAd(gma::AdRequest{});
    AdmobBannerAd_Right = sdk->CreateBannerView(AdmobBannerID_Right, gma::AdSize::Banner, positions->second);
    watchBanner(AdmobBannerAd_Right, "BannerRight View", nullptr, false);
    AdmobBannerAd_Right->LoadAd(gma::AdRequest{});
}

// The view is reused as soon as it exists, loaded or not, and has no watcher, so no flag tells
// when its ad arrives. A position outside the enum makes no new view, though an existing one would
// move to TopLeft.
void AdsHandler::ShowAdmobMREC(MRECPosition mRECPosition) {
    if (AdmobMRECAd) {
        AdmobMRECAd->Hide();
        AdmobMRECAd->SetPosition(AdPositions::admobMrecExisting(mRECPosition));
        AdmobMRECAd->Show();
        return;
    }
    const auto position = AdPositions::admobMrecNew(mRECPosition);
    gma::MobileAds* sdk = admob();
    if (!position || !sdk) return;
    AdmobMRECAd = sdk->CreateBannerView(AdmobMRECID, gma::AdSize::MediumRectangle, *position);
    AdmobMRECAd->LoadAd(gma::AdRequest{});
}

// Hiding keeps the view and its loaded flag, so ShowAdmobBanner can bring it back without a new
// request.
void AdsHandler::HideAdmobBanner() {
    if (!AdmobBannerAd) return;
    AdmobBannerAd->Hide();
    eng::Log::debug("Hide Admob Banner");
}

void AdsHandler::HideAdmobAdaptive() {
    if (!AdmobAdaptive) return;
    AdmobAdaptive->Hide();
    eng::Log::debug("Hide banner Adaptive");
}

// The left half shares its field with the standard banner, so this hides a standard banner as
// well.
void AdsHandler::HideAdmobBannerDouble() {
    if (AdmobBannerAd) AdmobBannerAd->Hide();
    if (AdmobBannerAd_Right) {
        AdmobBannerAd_Right->Hide();
        eng::Log::debug("Hide Double banner");
    }
}

void AdsHandler::HideAdmobMREC() {
    if (!AdmobMRECAd) return;
    AdmobMRECAd->Hide();
    eng::Log::debug("HideAdmobMREC");
}

// The view and its flag are cleared together; a flag left true would make ShowAdmobBanner treat
// the next view as loaded before its ad had come.
void AdsHandler::DestroyAdmobBanner() {
    if (!AdmobBannerAd) return;
    AdmobBannerAd->Destroy();
    AdmobBannerAd.reset();
    isBannerLoaded = false;
    eng::Log::debug("Destroy Admob Banner");
}

void AdsHandler::DestroyAdmobAdaptive() {
    if (!AdmobAdaptive) return;
    AdmobAdaptive->Destroy();
    AdmobAdaptive.reset();
    // Keeps the same pairing for the adaptive view, whose flag ShowBanner also reads to choose
    // between networks.
    isAdaptiveLoaded = false;
    eng::Log::debug("Destroy banner Adaptive");
}

void AdsHandler::DestroyAdmobBannerDouble() {
    if (AdmobBannerAd) {
        AdmobBannerAd->Destroy();
        AdmobBannerAd.reset();
    }
    if (AdmobBannerAd_Right) {
        AdmobBannerAd_Right->Destroy();
        AdmobBannerAd_Right.reset();
    }
}

// A false answer prepares the next call: ShowAdmobBanner starts a load at Top, and the view is
// hidden at once so that it loads unseen. When it is ready, ShowAdmobBanner moves it to the wanted
// place.
bool AdsHandler::canShowAdmobBanner() {
    if (AdmobBannerAd && isBannerLoaded) return true;
    ShowAdmobBanner(BannerPosition::Top);
    HideAdmobBanner();
    return false;
}

bool AdsHandler::canShowAdmobAdaptiveBanner() {
    if (AdmobAdaptive && isAdaptiveLoaded) return true;
    ShowAdmobAdaptiveBanner(BannerPosition::Top);
    return false;
}

bool AdsHandler::canShowAdmobMREC() { return AdmobMRECAd != nullptr; }

void AdsHandler::InitializeAppLovinBannerAds() {
    if (MemoryChecker::NotEnoughMemory()) return;
    applovin::MaxSdk* sdk = max();
    if (!sdk) return;
    sdk->CreateBanner(AppLovinBannerID, applovin::AdViewPosition::TopCenter);
    sdk->SetBannerBackgroundColor(AppLovinBannerID, applovin::Color{0, 0, 0, 1});
    sdk->Callbacks().Banner.OnAdLoadFailedEvent.subscribe(bound(&AdsHandler::OnBannerAdLoadFailedEvent));
    sdk->Callbacks().Banner.OnAdLoadedEvent.subscribe(bound(&AdsHandler::OnBannerLoaded));
    // Until this is set, the show, hide and destroy calls leave the SDK's banner alone, so it must
    // follow CreateBanner.
    maxBannerCreated_ = true;
}

// Takes AppLovin out of ShowBanner's choice under priorities 1 and 2 until OnBannerLoaded puts it
// back. Priority 4 does not read the flag.
void AdsHandler::OnBannerAdLoadFailedEvent(const std::string&, const applovin::ErrorInfo&) { isMaxBannerLoaded = false; }

void AdsHandler::OnBannerLoaded(const std::string&, const applovin::AdInfo&) { isMaxBannerLoaded = true; }

// The banner is hidden while its form and place change, and shown again after both are set, so it
// does not appear in the old place first.
void AdsHandler::ShowAppLovinAdaptiveBanner(BannerPosition adaptiveBannerPosition) {
    HideAppLovinBanner();
    applovin::MaxSdk* sdk = max();
    if (!sdk || !maxBannerCreated_) return;  // never created (SDK not started, or low memory then)
    sdk->SetBannerExtraParameter(AppLovinBannerID, "adaptive_banner", "true");
    sdk->UpdateBannerPosition(AppLovinBannerID, AdPositions::appLovinAdaptive(adaptiveBannerPosition));
    sdk->ShowBanner(AppLovinBannerID);
}

// Differs from the adaptive form in the parameter and in the table: appLovinFixed keeps corners,
// where the adaptive one has just top and bottom centre.
void AdsHandler::ShowAppLovinBanner(BannerPosition bannerPosition) {
    HideAppLovinBanner();
    applovin::MaxSdk* sdk = max();
    if (!sdk || !maxBannerCreated_) return;
    sdk->SetBannerExtraParameter(AppLovinBannerID, "adaptive_banner", "false");
    sdk->UpdateBannerPosition(AppLovinBannerID, AdPositions::appLovinFixed(bannerPosition));
    sdk->ShowBanner(AppLovinBannerID);
}

// The guard lets ShowBanner and the facade call this at any time, even before the SDK has started.
void AdsHandler::HideAppLovinBanner() {
    applovin::MaxSdk* sdk = max();
    if (sdk && maxBannerCreated_) sdk->HideBanner(AppLovinBannerID);
}

void AdsHandler::DestroyAppLovinBanner() {
    applovin::MaxSdk* sdk = max();
    if (sdk && maxBannerCreated_) sdk->DestroyBanner(AppLovinBannerID);
    // Both flags are cleared even with no SDK at hand, so ShowBanner under priorities 1 and 2 does
    // not pick a banner that is gone.
    maxBannerCreated_ = false;
    isMaxBannerLoaded = false;
}

// Sets maxMrecCreated_ at the end, and the show, hide and destroy calls for the AppLovin MREC test
// it. The TopLeft given here is a starting place; ShowAppLovinMREC sets the wanted one before each
// show.
void AdsHandler::InitializeAppLovinMRecAds() {
    if (MemoryChecker::NotEnoughMemory()) return;
    applovin::MaxSdk* sdk = max();
    if (!sdk) return;
    sdk->CreateMRec(AppLovinMRECID, applovin::AdViewPosition::TopLeft);
    sdk->Callbacks().MRec.OnAdLoadFailedEvent.subscribe(bound(&AdsHandler::OnAppLovinMRecAdLoadFailedEvent));
    maxMrecCreated_ = true;
}

void AdsHandler::OnAppLovinMRecAdLoadFailedEvent(const std::string&, const applovin::ErrorInfo&) {}

void AdsHandler::ShowAppLovinMREC(MRECPosition mRECPosition) {
    HideAppLovinMREC();
    applovin::MaxSdk* sdk = max();
    if (!sdk || !maxMrecCreated_) return;  // no step of start-up makes the AppLovin MREC
    sdk->UpdateMRecPosition(AppLovinMRECID, AdPositions::appLovinMrec(mRECPosition));
    sdk->ShowMRec(AppLovinMRECID);
}

void AdsHandler::HideAppLovinMREC() {
    applovin::MaxSdk* sdk = max();
    if (sdk && maxMrecCreated_) sdk->HideMRec(AppLovinMRECID);
}

// Afterwards ShowAppLovinMREC returns early again until InitializeAppLovinMRecAds has made a new
// one.
void AdsHandler::DestroyAppLovinMREC() {
    applovin::MaxSdk* sdk = max();
    if (sdk && maxMrecCreated_) sdk->DestroyMRec(AppLovinMRECID);
    maxMrecCreated_ = false;
}

}  // namespace services
