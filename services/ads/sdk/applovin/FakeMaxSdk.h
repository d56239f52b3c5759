#pragma once
// A scriptable AppLovin MAX SDK for tests: it records every call, keeps every
// load pending until the test fills or fails it, lets the test end a shown ad
// (watched, hidden early, failed) and raise the banner and MREC events. State
// changes and events go through the dispatch queue, as the desktop SDK's do,
// so a test drains the queue (its "frame") to see them.
#include "services/ads/sdk/CallbackPoster.h"
#include "services/ads/sdk/applovin/MaxSdk.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace applovin {

class FakeMaxSdk final : public MaxSdk {
public:
    struct AdViewState {
        AdViewPosition position = AdViewPosition::TopCenter;
        bool visible = false;
        std::map<std::string, std::string> extras;
        std::optional<Color> background;
    };
    struct Showing {
        adsdk::AdFormat format;
        std::string adUnitId;
    };

    explicit FakeMaxSdk(eng::DispatchQueue& queue);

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

    // Every call in order, named as the SDK call with its unit id (and a
    // position where it takes one): "SetSdkKey", "InitializeSdk",
    // "LoadInterstitial <unit>", "ShowRewardedAd <unit>",
    // "CreateBanner <unit> TopCenter", "UpdateMRecPosition <unit> TopLeft", ...
    const std::vector<std::string>& calls() const { return calls_; }
    const std::string& sdkKey() const { return sdkKey_; }
    int loadCount(const std::string& adUnitId) const;  // full-screen loads asked for the unit

    // Each returns false when there was nothing to act on.
    bool completeInitialization();  // IsInitialized and the initialised event, at the next drain
    bool fillLoad(const std::string& adUnitId);  // the unit's oldest pending full-screen load becomes ready
    bool failLoad(const std::string& adUnitId, const std::string& message = "No fill");

    std::optional<Showing> showing() const { return showing_; }
    bool finishShow();  // watched to the end: the reward (rewarded ads), then hidden
    bool hideShow();    // hidden early: no reward
    bool failShow(const std::string& message = "Display failed");

    std::optional<AdViewState> banner(const std::string& adUnitId) const;
    std::optional<AdViewState> mrec(const std::string& adUnitId) const;
    bool fillBanner(const std::string& adUnitId);  // raise the banner loaded event
    bool failBanner(const std::string& adUnitId, const std::string& message = "No fill");
    bool fillMRec(const std::string& adUnitId);
    bool failMRec(const std::string& adUnitId, const std::string& message = "No fill");

private:
    using Key = std::pair<adsdk::AdFormat, std::string>;

    void record(const std::string& call, const std::string& adUnitId);
    void load(adsdk::AdFormat format, const std::string& adUnitId, const char* call);
    bool isReady(adsdk::AdFormat format, const std::string& adUnitId) const;
    void show(adsdk::AdFormat format, const std::string& adUnitId, const char* call);
    bool resolveLoad(const std::string& adUnitId, bool filled, const std::string& message);
    FullScreenAdEvents& eventsOf(adsdk::AdFormat format);
    AdViewEvents& viewEventsOf(adsdk::AdFormat format);
    AdViewState* view(adsdk::AdFormat format, const std::string& adUnitId);
    bool raiseViewEvent(adsdk::AdFormat format, const std::string& adUnitId, bool filled, const std::string& message);
    void endShow(bool watched);

    std::vector<std::string> calls_;
    std::string sdkKey_;
    bool initialized_ = false;
    std::vector<Key> pendingLoads_;
    std::set<Key> ready_;
    std::optional<Showing> showing_;
    std::map<Key, AdViewState> views_;
    adsdk::CallbackPoster poster_;  // last: queued callbacks die before the rest
};

}  // namespace applovin
