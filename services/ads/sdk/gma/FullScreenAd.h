#pragma once
// A loaded Google Mobile Ads full-screen ad (the common part of interstitial,
// rewarded and app-open ads): whether it can be shown, showing it once,
// destroying it, and its closed and failed events. Networks create ads with
// std::make_shared; the game keeps the shared pointer. Main thread only.
#include "services/ads/sdk/AdPresentation.h"
#include "services/ads/sdk/SdkEvent.h"
#include "services/ads/sdk/gma/FullScreenAdHost.h"
#include "services/ads/sdk/gma/GmaTypes.h"

#include <memory>
#include <string>

namespace gma {

class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
public:
    FullScreenAd(adsdk::AdFormat format, std::string unitId, FullScreenAdHost* host);
    virtual ~FullScreenAd() = default;
    FullScreenAd(const FullScreenAd&) = delete;
    FullScreenAd& operator=(const FullScreenAd&) = delete;

    // True while the ad is loaded, not shown yet and not destroyed.
    bool CanShowAd() const;
    // Releases the ad; no event follows. Destroying twice is harmless.
    void Destroy();

    adsdk::SdkEvent<> OnAdFullScreenContentClosed;
    adsdk::SdkEvent<const AdError&> OnAdFullScreenContentFailed;

    adsdk::AdFormat format() const { return format_; }
    const std::string& unitId() const { return unitId_; }
    bool destroyed() const { return destroyed_; }

    // Network side, on the main thread: deliver an event (nothing once destroyed),
    // or forget the network when it goes away before the ad.
    void notifyClosed();
    void notifyFailed(const AdError& error);
    void detachHost() { host_ = nullptr; }

protected:
    void showWith(FullScreenAdHost::RewardCallback onReward);

private:
    adsdk::AdFormat format_;
    std::string unitId_;
    FullScreenAdHost* host_;
    bool used_ = false;
    bool destroyed_ = false;
};

}  // namespace gma
