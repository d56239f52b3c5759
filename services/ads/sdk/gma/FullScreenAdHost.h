#pragma once
// What a full-screen ad object asks of the network that loaded it. Each
// network (desktop, fake) implements it; events reach the ad through the
// main-thread dispatch queue.
#include "services/ads/sdk/gma/GmaTypes.h"

#include <functional>

namespace gma {

class FullScreenAd;

class FullScreenAdHost {
public:
    using RewardCallback = std::function<void(const Reward&)>;

    virtual ~FullScreenAdHost() = default;

    // Show a loaded, unused ad; onReward is empty for formats without a
    // reward. False when the network cannot show it now (it has reported the
    // failure as a failed event); the ad then stays unused.
    virtual bool present(FullScreenAd& ad, RewardCallback onReward) = 0;
    // Report a show that cannot happen (ad used or destroyed) as a failed event.
    virtual void reject(FullScreenAd& ad, const AdError& error) = 0;
    // The ad was destroyed: take its panel away if it is up.
    virtual void dismiss(FullScreenAd& ad) = 0;
};

}  // namespace gma
