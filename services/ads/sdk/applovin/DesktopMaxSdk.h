#pragma once
// The AppLovin MAX SDK on the desktop: start-up needs an SDK key (never
// logged), loads complete after a latency and fill with a probability,
// failures carry an error text, full-screen ads show as a panel with a
// countdown and a close button, banners and MRECs become labelled rectangles
// that refresh themselves. It publishes what is on show through AdDisplay for
// the UI layer. State changes and events reach the game together, through the
// dispatch queue; everything it does goes to the debug log.
//
// The game calls update(now) once per frame on the main thread with the real
// (unscaled) time in seconds, and drains the dispatch queue once per frame.
#include "services/ads/sdk/AdDisplay.h"
#include "services/ads/sdk/CallbackPoster.h"
#include "services/ads/sdk/DesktopAdConfig.h"
#include "services/ads/sdk/FullScreenStage.h"
#include "services/ads/sdk/LoadSimulator.h"
#include "services/ads/sdk/applovin/MaxSdk.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace applovin {

class DesktopMaxSdk final : public MaxSdk, public adsdk::AdDisplay {
public:
    static constexpr const char* kNetworkName = "AppLovin MAX";

    explicit DesktopMaxSdk(eng::DispatchQueue& queue, const adsdk::DesktopAdConfig& config = {});

    void SetSdkKey(const std::string& sdkKey) override;
    void InitializeSdk() override;
    bool IsInitialized() const override { return initialized_; }

    void LoadInterstitial(const std::string& adUnitId) override;
    bool IsInterstitialReady(const std::string& adUnitId) const override;
    void ShowInterstitial(const std::string& adUnitId) override;
    void LoadRewardedAd(const std::string& adUnitId) override;
    bool IsRewardedAdReady(const std::string& adUnitId) const override;
    void ShowRewardedAd(const std::string& adUnitId) override;
    void LoadAppOpenAd(const std::string& adUnitId) override;
    bool IsAppOpenAdReady(const std::string& adUnitId) const override;
    void ShowAppOpenAd(const std::string& adUnitId) override;

    void CreateBanner(const std::string& adUnitId, AdViewPosition position) override;
    void SetBannerBackgroundColor(const std::string& adUnitId, Color color) override;
    void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                 const std::string& value) override;
    void ShowBanner(const std::string& adUnitId) override;
    void HideBanner(const std::string& adUnitId) override;
    void DestroyBanner(const std::string& adUnitId) override;
    void UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position) override;

    void CreateMRec(const std::string& adUnitId, AdViewPosition position) override;
    void ShowMRec(const std::string& adUnitId) override;
    void HideMRec(const std::string& adUnitId) override;
    void DestroyMRec(const std::string& adUnitId) override;
    void UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position) override;

    // Main thread, once per frame: completes due loads, refreshes ad views,
    // advances the panel.
    void update(double now);

    // The next `count` loads fail with `error`.
    void failNextLoads(int count, const std::string& error = "Forced failure");

    adsdk::AdPresentation presentation() const override;
    std::optional<adsdk::FullScreenAdView> fullScreenView() const override { return stage_.view(); }
    bool closeFullScreen() override;

private:
    using Key = std::pair<adsdk::AdFormat, std::string>;
    // Looks a unit up by (format, id) without copying the id.
    struct KeyLess {
        using is_transparent = void;
        using View = std::pair<adsdk::AdFormat, std::string_view>;
        static View view(const Key& k) { return {k.first, k.second}; }
        static View view(const View& v) { return v; }
        template <class A, class B>
        bool operator()(const A& a, const B& b) const {
            return view(a) < view(b);
        }
    };
    struct FullScreenUnit {
        bool loading = false;
        bool ready = false;
    };
    struct AdView {
        AdViewPosition position = AdViewPosition::TopCenter;
        int generation = 0;
        bool visible = false;
        bool loaded = false;
        bool loading = false;
        double nextLoadAt = 0;
        std::map<std::string, std::string> extras;
        std::optional<Color> background;
    };

    void load(adsdk::AdFormat format, const std::string& adUnitId);
    bool isReady(adsdk::AdFormat format, const std::string& adUnitId) const;
    void show(adsdk::AdFormat format, const std::string& adUnitId);
    void postLoadFailed(adsdk::AdFormat format, const std::string& adUnitId, ErrorInfo error);
    FullScreenAdEvents& eventsOf(adsdk::AdFormat format);
    AdViewEvents& viewEventsOf(adsdk::AdFormat format);

    void createView(adsdk::AdFormat format, const std::string& adUnitId, AdViewPosition position);
    AdView* findView(adsdk::AdFormat format, const std::string& adUnitId, const char* call);
    void loadView(adsdk::AdFormat format, const std::string& adUnitId, AdView& view);
    void setVisible(adsdk::AdFormat format, const std::string& adUnitId, bool visible);
    void moveView(adsdk::AdFormat format, const std::string& adUnitId, AdViewPosition position);
    void destroyView(adsdk::AdFormat format, const std::string& adUnitId);
    void finishInitialization();

    adsdk::DesktopAdConfig config_;
    adsdk::LoadSimulator loads_;
    adsdk::FullScreenStage stage_;
    bool hasKey_ = false;
    bool initStarted_ = false;
    bool initReported_ = false;
    bool initialized_ = false;
    double initDueAt_ = 0;
    int lastGeneration_ = 0;
    std::map<Key, FullScreenUnit, KeyLess> units_;
    std::map<Key, AdView, KeyLess> views_;
    adsdk::CallbackPoster poster_;  // last: queued callbacks die before the rest
};

}  // namespace applovin
