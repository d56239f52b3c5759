#pragma once
// The AppLovin MAX SDK's events, grouped per format as the SDK groups them.
// The SDK invokes them on the main thread when the dispatch queue is drained.
#include "services/ads/sdk/SdkEvent.h"
#include "services/ads/sdk/applovin/MaxTypes.h"

#include <string>

namespace applovin {

using adsdk::SdkEvent;

struct FullScreenAdEvents {
    SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    SdkEvent<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
    SdkEvent<const std::string&, const AdInfo&> OnAdHiddenEvent;
    SdkEvent<const std::string&, const ErrorInfo&, const AdInfo&> OnAdDisplayFailedEvent;
};

struct RewardedAdEvents : FullScreenAdEvents {
    SdkEvent<const std::string&, const Reward&, const AdInfo&> OnAdReceivedRewardEvent;
};

struct AdViewEvents {
    SdkEvent<const std::string&, const AdInfo&> OnAdLoadedEvent;
    SdkEvent<const std::string&, const ErrorInfo&> OnAdLoadFailedEvent;
};

struct MaxSdkCallbacks {
    SdkEvent<const SdkConfiguration&> OnSdkInitializedEvent;
    FullScreenAdEvents Interstitial;
    RewardedAdEvents Rewarded;
    FullScreenAdEvents AppOpen;
    AdViewEvents Banner;
    AdViewEvents MRec;
};

}  // namespace applovin
