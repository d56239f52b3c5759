#pragma once
// The shape of the AppLovin MAX SDK as the game calls it: the SDK key and
// start-up, load / is-ready / show of interstitial, rewarded and app-open ads
// by unit id, banners and MRECs by unit id, and the per-format events in
// Callbacks(). The real SDK's statics become calls on this object, which the
// game's composition root creates and hands to the game. Events run on the
// main thread when the dispatch queue is drained.
#include "services/ads/sdk/applovin/MaxSdkCallbacks.h"
#include "services/ads/sdk/applovin/MaxTypes.h"

#include <string>

namespace applovin {

class MaxSdk {
public:
    virtual ~MaxSdk() = default;

    MaxSdkCallbacks& Callbacks() { return callbacks_; }

    // The key is a secret of the app: implementations never log it.
    virtual void SetSdkKey(const std::string& sdkKey) = 0;
    virtual void InitializeSdk() = 0;
    virtual bool IsInitialized() const = 0;

    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId) = 0;

    virtual void LoadAppOpenAd(const std::string& adUnitId) = 0;
    virtual bool IsAppOpenAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowAppOpenAd(const std::string& adUnitId) = 0;

    // A banner is created hidden and starts loading; the SDK refreshes it.
    virtual void CreateBanner(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, Color color) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual void UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position) = 0;

    virtual void CreateMRec(const std::string& adUnitId, AdViewPosition position) = 0;
    virtual void ShowMRec(const std::string& adUnitId) = 0;
    virtual void HideMRec(const std::string& adUnitId) = 0;
    virtual void DestroyMRec(const std::string& adUnitId) = 0;
    virtual void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position) = 0;

private:
    MaxSdkCallbacks callbacks_;
};

}  // namespace applovin
