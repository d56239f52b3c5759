#include "services/ads/VantrellGennaricAdsCalling.h"

namespace services {

void VantrellGennaricAdsCalling::at(CallInvokeAt moment) {
    if (adCallingType.callInvokeAt == moment) CallAd();
}

void VantrellGennaricAdsCalling::onCreate() { at(CallInvokeAt::OnAwake); }
void VantrellGennaricAdsCalling::onEnable() { at(CallInvokeAt::OnEnabled); }
void VantrellGennaricAdsCalling::onFirstFrame() {
    at(CallInvokeAt::OnStart);
    if (adCallingType.callInvokeAt == CallInvokeAt::Manually) invoke(&VantrellGennaricAdsCalling::CallAd, 1.0f);
}
void VantrellGennaricAdsCalling::onDisable() { at(CallInvokeAt::OnDisabled); }
void VantrellGennaricAdsCalling::onDestroy() { at(CallInvokeAt::OnDestory); }

void VantrellGennaricAdsCalling::CallAd() {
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

}  // namespace services
