#pragma once
// A developer screen's buttons: one facade request each, and the two
// destroy operations of the handler's banners.
#include "engine/core/Component.h"

namespace services {

class AdsTest : public eng::Component {
public:
    void RewardFunction();
    void ShowInterstitial();
    void ShowRewarded();
    void ShowBanner();
    void HideBanner();
    void DestroyAdmobAdaptive();
    void DestroyAplovinBanner();
    void ShowMREC();
    void HideMREC();
};

}  // namespace services
