#include "services/ads/AdsCalling.h"

namespace services {

void AdsCalling::at(CallInvokeAt moment) {
    if (adCallingType.callInvokeAt == moment) CallAd();
}

void AdsCalling::onCreate() { at(CallInvokeAt::OnAwake); }
void AdsCalling::onEnable() { at(CallInvokeAt::OnEnabled); }
void AdsCalling::onFirstFrame() {
    at(CallInvokeAt::OnStart);
}
void AdsCalling::onDisable() { at(CallInvokeAt::OnDisabled); }
void AdsCalling::onDestroy() { at(CallInvokeAt::OnDestory); }

void AdsCalling::CallAd() {
    if (!WillCallAfterSplash) {
        WillCallAfterSplash = true;
        return;
    }
    const ADCallingType& c = adCallingType;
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

void AdsCalling::Show_InterstatialAD() { AdManager::ShowInterstitial(); }

}  // namespace services
