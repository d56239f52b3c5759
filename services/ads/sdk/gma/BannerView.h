#pragma once
// A Google Mobile Ads banner view: built by the network with a unit id, a size
// and a position; loaded with an ad request; shown, hidden, moved and
// destroyed; with loaded and load-failed events. A new view is visible (it
// appears once it has an ad) until hidden. Main thread only.
#include "services/ads/sdk/SdkEvent.h"
#include "services/ads/sdk/gma/BannerViewHost.h"
#include "services/ads/sdk/gma/GmaTypes.h"

#include <memory>
#include <optional>
#include <string>

namespace gma {

class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(std::string unitId, AdSize size, AdPosition position, BannerViewHost* host);
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void SetPosition(AdPosition position);
    // Removes the view; later calls are ignored. Destroying twice is harmless.
    void Destroy();
    // The response of the ad on show; nullopt before the first successful load.
    std::optional<ResponseInfo> GetResponseInfo() const { return response_; }

    adsdk::SdkEvent<> OnBannerAdLoaded;
    adsdk::SdkEvent<const LoadAdError&> OnBannerAdLoadFailed;

    // Read-only state, for the presentation model and tests.
    const std::string& unitId() const { return unitId_; }
    const AdSize& size() const { return size_; }
    AdPosition position() const { return position_; }
    bool visible() const { return visible_; }
    bool loaded() const { return loaded_; }
    bool destroyed() const { return destroyed_; }
    const AdRequest& lastRequest() const { return request_; }

    // Network side, on the main thread. A result whose ticket is not the
    // newest load's, or that comes after Destroy, is dropped.
    void completeLoad(int ticket, const ResponseInfo& response);
    void failLoad(int ticket, const LoadAdError& error);
    void detachHost() { host_ = nullptr; }

private:
    bool usable(const char* call) const;

    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    BannerViewHost* host_;
    AdRequest request_;
    std::optional<ResponseInfo> response_;
    int ticket_ = 0;
    bool visible_ = true;
    bool loaded_ = false;
    bool destroyed_ = false;
};

}  // namespace gma
