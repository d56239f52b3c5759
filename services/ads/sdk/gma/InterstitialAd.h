#pragma once
// A loaded Google Mobile Ads interstitial ad.
#include "services/ads/sdk/gma/FullScreenAd.h"

namespace gma {

class InterstitialAd : public FullScreenAd {
public:
    InterstitialAd(std::string unitId, FullScreenAdHost* host)
        : FullScreenAd(adsdk::AdFormat::Interstitial, std::move(unitId), host) {}

    void Show() { showWith(nullptr); }
};

}  // namespace gma
