#pragma once
// The shape of the Google Mobile Ads SDK as the game calls it: start-up with
// a completion callback, loading interstitial, rewarded and app-open ads by
// unit id with an ad request and a callback (ad, error), and building banner
// views. The real SDK's statics become calls on this object, which the game's
// composition root creates and hands to the game. Every callback and event
// runs on the main thread when the dispatch queue is drained.
#include "services/ads/sdk/gma/AppOpenAd.h"
#include "services/ads/sdk/gma/BannerView.h"
#include "services/ads/sdk/gma/GmaTypes.h"
#include "services/ads/sdk/gma/InterstitialAd.h"
#include "services/ads/sdk/gma/RewardedAd.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace gma {

using InitializationCallback = std::function<void(const InitializationStatus&)>;

// Exactly one of the two is set: the ad on success, the error on failure.
template <class Ad>
using LoadCallback = std::function<void(std::shared_ptr<Ad> ad, const std::optional<LoadAdError>& error)>;

class MobileAds {
public:
    virtual ~MobileAds() = default;

    virtual void Initialize(InitializationCallback onComplete) = 0;

    virtual void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                                    LoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                                LoadCallback<RewardedAd> onLoaded) = 0;
    virtual void LoadAppOpenAd(const std::string& unitId, const AdRequest& request,
                               LoadCallback<AppOpenAd> onLoaded) = 0;

    // A new view, visible, with no ad until LoadAd succeeds.
    virtual std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, const AdSize& size,
                                                         AdPosition position) = 0;
};

}  // namespace gma
