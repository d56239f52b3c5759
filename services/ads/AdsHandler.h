#pragma once
// The game's one ad handler. It registers itself in the handler slot on its
// first frame (a second handler removes only its own component), survives
// scene loads, and 2 s later starts both networks: AppLovin MAX and Google
// AdMob (the SDKs in the engine's services slot). Per format a priority
// picks the network asked first, the other one is the fallback.
//
// Loading: AdMob interstitial and rewarded loads are repeated after every
// failure without limit, but the repeat is issued from the next frame's
// dispatch drain, never from inside the failure: a network that fails at
// once costs one request per frame, with no loop and no recursion. AppLovin
// loads are repeated after 2, 4, 8, 16, 32, then 64 s for every further
// consecutive failure; a success starts the count again.
//
// Banners and MRECs: four banner strategies (AdsPriority_Banner), the MREC
// network (AdsPriority_MREC), the views made once at start-up and then
// hidden, moved and shown; ReCallBanner repeats a banner request every
// BannerReCallTime seconds while strategy 1 finds nothing ready.
//
// Rewards: the facade installs a reward list (SetReward) before a rewarded
// request; a payout from either network runs it once (GiveReward), and
// another payout within 0.1 s of game time is ignored.
//
// The AppLovin key, the unit ids and BannerReCallTime are settings
// (applySettings). No key or id is ever logged.
#include <array>
#include <memory>
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Handle.h"
#include "engine/core/Lifetime.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdsSettings.h"
#include "services/ads/sdk/applovin/MaxSdk.h"
#include "services/ads/sdk/gma/MobileAds.h"

namespace services {

class AdsHandler : public eng::Component {
public:
    using BannerPosition = AdManager::BannerPosition;
    using MRECPosition = AdManager::MRECPosition;

    static inline eng::AppStatic<eng::Handle<AdsHandler>> Singleton;
    static inline eng::AppStatic<bool> EnableAllAds{true};
    static inline eng::AppStatic<int> AdsPriority_Reward{1};
    static inline eng::AppStatic<int> AdsPriority_Interstitial{1};
    static inline eng::AppStatic<int> AdsPriority_MREC{1};
    static inline eng::AppStatic<int> AdsPriority_Banner{1};
    static inline eng::AppStatic<bool> Collapsible_Banner{false};
    static inline eng::AppStatic<bool> EnableTestIDS{false};
    static inline eng::AppStatic<bool> CanAppOpen{false};

    bool isAdaptiveLoaded = false;
    bool isBannerLoaded = false;
    bool isMaxBannerLoaded = false;
    std::string AppLovinSdkKey;
    std::string AppLovinOpenAppID;
    std::string AppLovinInterstitialID;
    std::string AppLovinRewardedID;
    std::string AppLovinBannerID;
    std::string AppLovinMRECID;
    int AppLovinInterstitialRetryAttempt = 0;
    int AppLovinRewardedRetryAttempt = 0;
    std::string AdmobOpenAppID;
    std::string AdmobInterstitialID;
    std::string AdmobRewardedID;
    std::string AdmobBannerID;
    std::string AdmobBannerID_Right = gma::kTestBannerUnit;
    std::string AdmobMRECID;
    std::shared_ptr<gma::AppOpenAd> AdmobOpenAppAd;
    std::shared_ptr<gma::InterstitialAd> AdmobInterstitialAd;
    std::shared_ptr<gma::RewardedAd> AdmobRewardedAd;
    std::shared_ptr<gma::BannerView> AdmobBannerAd;
    std::shared_ptr<gma::BannerView> AdmobAdaptive;
    std::shared_ptr<gma::BannerView> AdmobBannerAd_Right;
    std::shared_ptr<gma::BannerView> AdmobMRECAd;
    int BannerReCallTime = 20;
    eng::SharedEventList RewardEvent = std::make_shared<eng::EventList>();
    bool CanReward = true;

    void applySettings(const AdsSettings& settings);

    void onFirstFrame() override;

    // ---- set-up ----
    bool MakeSingleton();  // false when this component removed itself
    void ApplovinInitialyze();
    void AdmobInitialyze();
    void canEnableTestIDS();
    void LoadAdRequest();

    // ---- AppLovin full-screen ----
    void InitializeAppLovinInterstitialAds();
    void InitializeAppLovinRewardedAds();
    void LoadAppLovinInterstitialAd();
    void LoadAppLovinRewardedAd();
    void OnAppLovinInterstitialLoadedEvent(const std::string& adUnitId, const applovin::AdInfo& adInfo);
    void OnAppLovinRewardedAdLoadedEvent(const std::string& adUnitId, const applovin::AdInfo& adInfo);
    void OnAppLovinInterstitialLoadFailedEvent(const std::string& adUnitId, const applovin::ErrorInfo& errorInfo);
    void OnAppLovinRewardedAdLoadFailedEvent(const std::string& adUnitId, const applovin::ErrorInfo& errorInfo);
    void OnAppLovinInterstitialAdFailedToDisplayEvent(const std::string& adUnitId, const applovin::ErrorInfo& errorInfo,
                                                      const applovin::AdInfo& adInfo);
    void OnAppLovinRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const applovin::ErrorInfo& errorInfo,
                                                  const applovin::AdInfo& adInfo);
    void OnAppLovinInterstitialHiddenEvent(const std::string& adUnitId, const applovin::AdInfo& adInfo);
    void OnAppLovinRewardedAdHiddenEvent(const std::string& adUnitId, const applovin::AdInfo& adInfo);
    void OnAppLovinRewardedAdReceivedRewardEvent(const std::string& adUnitId, const applovin::Reward& reward,
                                                 const applovin::AdInfo& adInfo);
    bool canShowAppLovinInterstitial();
    bool canShowAppLovinRewarded();
    void LoadAppLovinInterstitialAdWithCheck();
    void LoadAppLovinRewardedAdWithCheck();
    void ShowAppLovinInterstitial();
    void ShowAppLovinRewarded_();

    // ---- AppLovin app-open ----
    void ApplovinOnPause(bool status);
    void ShowApplovinAppOpen();
    void LoadAppLovinOpenAppAd();

    // ---- AdMob full-screen ----
    void LoadAdmobAppOpenAd();
    void LoadAdmobInterstitialAd();
    void LoadAdmobRewardedAd();
    bool canShowAdmobInterstitialAd();
    bool canShowAdmobRewardedAd();
    void ShowAdmobInterstitialAd();
    void ShowAdmobRewardedAd_();

    // ---- the facade's contract ----
    void SetReward(const eng::Action& rewardFunction);
    void SetReward(const eng::SharedEventList& rewardFunction);
    void ShowReward();
    void ShowInterstitial();
    void GiveReward();
    void EnableReward();
    void ShowBanner(BannerPosition bannerPosition);
    void ShowMREC(MRECPosition mRECPosition);

    // ---- AdMob banners and MREC ----
    void CreateBanner(BannerPosition bannerPosition);
    void ShowAdmobBanner(BannerPosition bannerPosition);
    void ShowAdmobAdaptiveBanner(BannerPosition adaptiveBannerPosition);
    void ShowAdmobBannerDouble(BannerPosition bannerPosition);
    void ShowAdmobMREC(MRECPosition mRECPosition);
    void HideAdmobBanner();
    void HideAdmobAdaptive();
    void HideAdmobBannerDouble();
    void HideAdmobMREC();
    void DestroyAdmobBanner();
    void DestroyAdmobAdaptive();
    void DestroyAdmobBannerDouble();
    bool canShowAdmobBanner();
    bool canShowAdmobAdaptiveBanner();
    bool canShowAdmobMREC();

    // ---- AppLovin banner and MREC ----
    void InitializeAppLovinBannerAds();
    void ShowAppLovinAdaptiveBanner(BannerPosition adaptiveBannerPosition);
    void ShowAppLovinBanner(BannerPosition bannerPosition);
    void HideAppLovinBanner();
    void DestroyAppLovinBanner();
    void InitializeAppLovinMRecAds();
    void ShowAppLovinMREC(MRECPosition mRECPosition);
    void HideAppLovinMREC();
    void DestroyAppLovinMREC();
    bool canShowAppLovinMREC() { return true; }

    eng::Routine ReCallBanner(BannerPosition bannerPosition);

private:
    eng::Routine LaunchSequence();
    void OnAppLovinSdkInitialized(const applovin::SdkConfiguration& configuration);
    void OnAdmobInitialized(const gma::InitializationStatus& status);
    void OnBannerAdLoadFailedEvent(const std::string& adUnitId, const applovin::ErrorInfo& errorInfo);
    void OnBannerLoaded(const std::string& adUnitId, const applovin::AdInfo& adInfo);
    void OnAppLovinMRecAdLoadFailedEvent(const std::string& adUnitId, const applovin::ErrorInfo& errorInfo);
    void OnAppLovinAppOpenHidden(const std::string& adUnitId, const applovin::AdInfo& adInfo);
    // The repeat of a failed or finished AdMob load, issued at the next drain.
    void reloadNextFrame(void (AdsHandler::*load)());
    void watchBanner(const std::shared_ptr<gma::BannerView>& view, const char* name, bool* loadedFlag, bool adaptive);

    gma::MobileAds* admob() const;
    applovin::MaxSdk* max() const;
    // A handler for an SDK event that does nothing once this component is gone.
    template <class... Args>
    std::function<void(Args...)> bound(void (AdsHandler::*member)(Args...));

    // A player asking every frame, or a burst of failures, must not turn into
    // a burst of requests: each full-screen format asks a network once per
    // frame at most.
    enum class Request { AppLovinInterstitial, AppLovinRewarded, AdmobInterstitial, AdmobRewarded };
    bool firstRequestThisFrame(Request request);
    std::array<long, 4> requestFrames_{-1, -1, -1, -1};

    bool maxBannerCreated_ = false;
    bool maxMrecCreated_ = false;
    bool reloadInterstitialQueued_ = false;
    bool reloadRewardedQueued_ = false;
};

template <class... Args>
std::function<void(Args...)> AdsHandler::bound(void (AdsHandler::*member)(Args...)) {
    eng::Handle<AdsHandler> self(this);
    return [self, member](Args... args) {
        if (AdsHandler* handler = self.get()) (handler->*member)(args...);
    };
}

}  // namespace services
