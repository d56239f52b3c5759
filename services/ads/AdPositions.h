#pragma once
// Where each kind of banner and MREC goes for a facade position: the AdMob
// positions of a new view and of a moved one (they differ: a moved standard
// banner sends every corner to TopLeft), the collapsible extra's value, the
// left and right views of the double banner, and the AppLovin positions.
// "None" (nullopt) means no view is made for that position.
#include <optional>
#include <utility>

#include "services/ads/AdManager.h"
#include "services/ads/sdk/applovin/MaxTypes.h"
#include "services/ads/sdk/gma/GmaTypes.h"

namespace services {

class AdPositions {
public:
    using BannerPosition = AdManager::BannerPosition;
    using MRECPosition = AdManager::MRECPosition;
    using Pair = std::pair<gma::AdPosition, gma::AdPosition>;

    static gma::AdPosition standardNew(BannerPosition position);
    static gma::AdPosition standardExisting(BannerPosition position);
    static const char* collapsible(BannerPosition position);  // "top" or "bottom"
    static std::optional<gma::AdPosition> adaptiveNew(BannerPosition position);
    static gma::AdPosition adaptiveExisting(BannerPosition position);
    static std::optional<Pair> doubleNew(BannerPosition position);
    static Pair doubleExisting(BannerPosition position);
    static applovin::AdViewPosition appLovinAdaptive(BannerPosition position);
    static applovin::AdViewPosition appLovinFixed(BannerPosition position);
    static std::optional<gma::AdPosition> admobMrecNew(MRECPosition position);
    static gma::AdPosition admobMrecExisting(MRECPosition position);
    static applovin::AdViewPosition appLovinMrec(MRECPosition position);
};

}  // namespace services
