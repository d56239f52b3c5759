#pragma once
// Settings of a desktop ad network; the command line fills them. One struct
// per network, so each can have its own latency and fill rate.
#include <cstdint>
#include <string>

namespace adsdk {

struct DesktopAdConfig {
    double loadLatencySeconds = 1.0;    // from a load request to its result
    double fillRate = 0.9;              // chance that a load fills, 0..1
    std::uint32_t seed = 1;             // seeds the fill draws
    double initSeconds = 0.5;           // from the SDK start to "initialised"
    double interstitialSeconds = 5.0;   // countdown of an interstitial or app-open panel
    double skipAfterSeconds = 2.0;      // an interstitial's close button is enabled after this
    double rewardedSeconds = 10.0;      // countdown of a rewarded panel; only a full watch pays
    bool closeWhenWatched = false;      // headless runs: a panel closes itself when its countdown ends
    double bannerRefreshSeconds = 30.0; // AppLovin banners and MRECs load a fresh ad this often

    // A copy with every field inside its range (negative times become 0, the
    // fill rate is clamped to 0..1, a NaN fill rate becomes 0).
    DesktopAdConfig sanitized() const;
};

}  // namespace adsdk
