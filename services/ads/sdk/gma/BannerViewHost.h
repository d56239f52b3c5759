#pragma once
// What a banner view asks of the network that created it: loading an ad for
// it. The result reaches the view through the main-thread dispatch queue.
#include "services/ads/sdk/gma/GmaTypes.h"

namespace gma {

class BannerView;

class BannerViewHost {
public:
    virtual ~BannerViewHost() = default;

    // Load an ad for the view; `ticket` tells this load from later ones, so
    // only the newest load's result is applied.
    virtual void loadBanner(BannerView& view, const AdRequest& request, int ticket) = 0;
};

}  // namespace gma
