#pragma once
// The Google Mobile Ads SDK on the desktop: loads complete after a latency and
// fill with a probability (the published test units always fill), failures
// carry an error text, full-screen ads show as a panel with a countdown and a
// close button, banner views become labelled rectangles. It publishes what is
// on show through AdDisplay for the UI layer to draw. Every callback goes
// through the dispatch queue; everything it does goes to the debug log.
//
// The game calls update(now) once per frame on the main thread with the real
// (unscaled) time in seconds, and drains the dispatch queue once per frame.
#include "services/ads/sdk/AdDisplay.h"
#include "services/ads/sdk/CallbackPoster.h"
#include "services/ads/sdk/DesktopAdConfig.h"
#include "services/ads/sdk/FullScreenStage.h"
#include "services/ads/sdk/LoadSimulator.h"
#include "services/ads/sdk/gma/MobileAds.h"

#include <memory>
#include <vector>

namespace gma {

class DesktopMobileAds final : public MobileAds,
                               public adsdk::AdDisplay,
                               private FullScreenAdHost,
                               private BannerViewHost {
public:
    static constexpr const char* kNetworkName = "AdMob";

    explicit DesktopMobileAds(eng::DispatchQueue& queue, const adsdk::DesktopAdConfig& config = {});
    ~DesktopMobileAds() override;

    void Initialize(InitializationCallback onComplete) override;
    void LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                            LoadCallback<InterstitialAd> onLoaded) override;
    void LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                        LoadCallback<RewardedAd> onLoaded) override;
    void LoadAppOpenAd(const std::string& unitId, const AdRequest& request,
                       LoadCallback<AppOpenAd> onLoaded) override;
    std::shared_ptr<BannerView> CreateBannerView(const std::string& unitId, const AdSize& size,
                                                 AdPosition position) override;

    // Main thread, once per frame: completes due loads and advances the panel.
    void update(double now);

    // The next `count` loads fail with `error`, test units included.
    void failNextLoads(int count, const std::string& error = "Forced failure");

    adsdk::AdPresentation presentation() const override;
    std::optional<adsdk::FullScreenAdView> fullScreenView() const override { return stage_.view(); }
    bool closeFullScreen() override;

private:
    bool present(FullScreenAd& ad, RewardCallback onReward) override;
    void reject(FullScreenAd& ad, const AdError& error) override;
    void dismiss(FullScreenAd& ad) override;
    void loadBanner(BannerView& view, const AdRequest& request, int ticket) override;

    template <class Ad>
    void loadFullScreen(adsdk::AdFormat format, const std::string& unitId, LoadCallback<Ad> onLoaded);
    adsdk::FullScreenShow showFor(const FullScreenAd& ad) const;
    void finishInitialization();
    void prune();

    adsdk::DesktopAdConfig config_;
    adsdk::LoadSimulator loads_;
    adsdk::FullScreenStage stage_;
    std::vector<InitializationCallback> initCallbacks_;
    bool initStarted_ = false;
    bool initialized_ = false;
    double initDueAt_ = 0;
    int stageToken_ = 0;
    std::weak_ptr<FullScreenAd> onStage_;
    int lastResponseId_ = 0;
    std::vector<std::weak_ptr<FullScreenAd>> ads_;
    std::vector<std::weak_ptr<BannerView>> views_;
    adsdk::CallbackPoster poster_;  // last: queued callbacks die before the rest
};

}  // namespace gma
