#pragma once
// A loaded Google Mobile Ads rewarded ad: Show takes the callback that runs
// when the user has earned the reward (watched the ad to the end).
#include "services/ads/sdk/gma/FullScreenAd.h"

namespace gma {

class RewardedAd : public FullScreenAd {
public:
    RewardedAd(std::string unitId, FullScreenAdHost* host)
        : FullScreenAd(adsdk::AdFormat::Rewarded, std::move(unitId), host) {}

    void Show(FullScreenAdHost::RewardCallback onUserEarnedReward) { showWith(std::move(onUserEarnedReward)); }
};

}  // namespace gma
