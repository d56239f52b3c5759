#pragma once
// CallAd of the ad placement classes. Each class declares its own identical
// record, enums and splash flag (the flags must stay apart: AdsCalling's is
// shared with the scene loader), so the steps are written once over whichever
// class's types.
#include "services/ads/AdManager.h"

namespace services {

template <class Placement>
void callPlacementAd(const typename Placement::ADCallingType& c) {
    using AdType = typename Placement::AdType;
    using BannerCall = typename Placement::BannerCall;
    using MRECCall = typename Placement::MRECCall;
    if (!Placement::WillCallAfterSplash) {
        Placement::WillCallAfterSplash = true;
        return;
    }
    switch (c.adType) {
        case AdType::Banner:
            if (c.bannerCall == BannerCall::ShowBanner)
                AdManager::ShowBanner(c.bannerPosition);
            else if (c.bannerCall == BannerCall::HideBanner)
                AdManager::HideBanner();
            break;
        case AdType::MREC:
            if (c.mRECCall == MRECCall::ShowMREC)
                AdManager::ShowMREC(c.MRECAdPosition);
            else if (c.mRECCall == MRECCall::HideMREC)
                AdManager::HideMREC();
            break;
        case AdType::Instertitial: AdManager::ShowInterstitial(); break;
        case AdType::Reward: AdManager::ShowRewarded(c.RewardEvent); break;
        case AdType::AdapdiveBanner: AdManager::ShowBanner(c.adaptiveBannerPos); break;
    }
}

}  // namespace services
