#pragma once
// A scriptable Google Mobile Ads SDK for tests: it records every call, keeps
// every load pending until the test fills or fails it, and lets the test end
// a shown ad (watched, closed early, failed). Results still go through the
// dispatch queue, as the real and desktop SDKs' do, so a test drains the
// queue (its "frame") to see them.
#include "services/ads/sdk/CallbackPoster.h"
#include "services/ads/sdk/LoadSimulator.h"
#include "services/ads/sdk/gma/MobileAds.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace gma {

class FakeMobileAds final : public MobileAds, private FullScreenAdHost, private BannerViewHost {
public:
    struct PendingLoad {
        adsdk::AdFormat format;
        std::string unitId;
        AdRequest request;
    };
    struct Showing {
        adsdk::AdFormat format;
        std::string unitId;
    };

    explicit FakeMobileAds(eng::DispatchQueue& queue);
    ~FakeMobileAds() override;

    void Initialize(InitializationCallback onComplete) override;
    void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                            LoadCallback<InterstitialAd> onLoaded) override;
    void LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                        LoadCallback<RewardedAd> onLoaded) override;
    void LoadAppOpenAd(const std::string& unitId, const AdRequest& request,
                       LoadCallback<AppOpenAd> onLoaded) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, const AdSize& size,
                                                 AdPosition position) override;

    // Every call in order, e.g. "Initialize", "LoadRewardedAd <unit>",
    // "CreateBannerView <unit> Top", "LoadAd <unit>", "Show rewarded <unit>",
    // "Destroy interstitial <unit>".
    const std::vector<std::string>& calls() const { return calls_; }
    int loadCount(const std::string& unitId) const;  // full-screen loads asked for the unit
    std::vector<PendingLoad> pendingLoads() const;

    // Each returns false when there was nothing to act on.
    bool completeInitialization();
    bool fillLoad(const std::string& unitId);  // the unit's oldest pending full-screen load gets an ad
    bool failLoad(const std::string& unitId, const std::string& message = "No fill");

    std::optional<Showing> showing() const;
    bool finishShow();  // watched to the end: the reward (rewarded ads), then closed
    bool closeShow();   // closed early: closed, no reward
    bool failShow(const std::string& message = "Display failed");

    std::vector<std::shared_ptr<BannerView>> bannerViews() const;  // live views, in creation order
    bool fillBannerLoad(const std::string& unitId);  // the unit's oldest pending banner load
    bool failBannerLoad(const std::string& unitId, const std::string& message = "No fill");

private:
    struct Load {
        PendingLoad info;
        std::function<void(const adsdk::LoadOutcome&)> resolve;
    };
    struct BannerLoad {
        std::weak_ptr<BannerView> view;
        std::string unitId;
        int ticket;
    };
    struct OnShow {
        std::weak_ptr<FullScreenAd> ad;
        RewardCallback onReward;
        Showing info;
    };

    bool present(FullScreenAd& ad, RewardCallback onReward) override;
    void reject(FullScreenAd& ad, const AdError& error) override;
    void dismiss(FullScreenAd& ad) override;
    void loadBanner(BannerView& view, const AdRequest& request, int ticket) override;

    template <class Ad>
    void load(adsdk::AdFormat format, const std::string& unitId, const AdRequest& request,
              LoadCallback<Ad> onLoaded, const char* call);
    bool resolveLoad(const std::string& unitId, const adsdk::LoadOutcome& outcome);
    bool resolveBannerLoad(const std::string& unitId, const adsdk::LoadOutcome& outcome);
    void endShow(bool watched);

    std::vector<std::string> calls_;
    std::vector<InitializationCallback> initCallbacks_;
    std::vector<Load> loads_;
    std::vector<BannerLoad> bannerLoads_;
    std::optional<OnShow> showing_;
    std::vector<std::weak_ptr<FullScreenAd>> ads_;
    std::vector<std::weak_ptr<BannerView>> views_;
    int lastResponseId_ = 0;
    adsdk::CallbackPoster poster_;  // last: queued callbacks die before the rest
};

}  // namespace gma
