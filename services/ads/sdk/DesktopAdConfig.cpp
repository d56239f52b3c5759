/*
 * Copies the settings and forces the times and the fill rate into usable ranges, leaving seed and
 * closeWhenWatched as given.
 */
#include "services/ads/sdk/DesktopAdConfig.h"

#include <algorithm>
#include <cmath>

namespace adsdk {

namespace {

// Infinite and NaN times also become 0.
double nonNegative(double seconds) { return std::isfinite(seconds) && seconds > 0 ? seconds : 0.0; }

}  // namespace

DesktopAdConfig DesktopAdConfig::sanitized() const {
    DesktopAdConfig out = *this;
    out.loadLatencySeconds = nonNegative(loadLatencySeconds);
    // NaN compares false with both bounds, so clamp alone would let it through.
    out.fillRate = std::isnan(fillRate) ? 0.0 : std::clamp(fillRate, 0.0, 1.0);
    out.initSeconds = nonNegative(initSeconds);
    out.interstitialSeconds = nonNegative(interstitialSeconds);
    out.skipAfterSeconds = nonNegative(skipAfterSeconds);
    out.rewardedSeconds = nonNegative(rewardedSeconds);
    // A refresh period of 0 would reload a banner every frame.
    out.bannerRefreshSeconds = std::max(1.0, nonNegative(bannerRefreshSeconds));
    return out;
}

}  // namespace adsdk
