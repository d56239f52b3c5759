#pragma once
// A loaded Google Mobile Ads app-open ad.
#include "services/ads/sdk/gma/FullScreenAd.h"

namespace gma {

class AppOpenAd : public FullScreenAd {
public:
    AppOpenAd(std::string unitId, FullScreenAdHost* host)
        : FullScreenAd(adsdk::AdFormat::AppOpen, std::move(unitId), host) {}

    void Show() { showWith(nullptr); }
};

}  // namespace gma
