#pragma once
// The second ad placement class: the same record and moments as AdsCalling,
// with its own splash skip, and a Manually placement also calls once by
// itself 1 s (game time) after its first frame.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/EventList.h"
#include "engine/core/Lifetime.h"
#include "services/ads/AdManager.h"

namespace services {

class VantrellGennaricAdsCalling : public eng::Component {
public:
    enum class AdType { Banner = 0, MREC = 1, Instertitial = 2, Reward = 3, AdapdiveBanner = 4 };
    enum class BannerCall { ShowBanner = 0, HideBanner = 1 };
    enum class MRECCall { ShowMREC = 0, HideMREC = 1 };
    enum class CallInvokeAt { OnEnabled = 0, OnAwake = 1, OnStart = 2, OnDisabled = 3, OnDestory = 4, Manually = 5 };

    struct ADCallingType {
        AdType adType = AdType::Banner;
        BannerCall bannerCall = BannerCall::ShowBanner;
        MRECCall mRECCall = MRECCall::ShowMREC;
        CallInvokeAt callInvokeAt = CallInvokeAt::OnEnabled;
        eng::SharedEventList RewardEvent = std::make_shared<eng::EventList>();
        AdManager::BannerPosition bannerPosition = AdManager::BannerPosition::Top;
        AdManager::MRECPosition MRECAdPosition = AdManager::MRECPosition::BottomLeft;
        AdManager::BannerPosition adaptiveBannerPos = AdManager::BannerPosition::Bottom;
    };

    ADCallingType adCallingType;
    // False until the first CallAd of the run on any component of this class,
    // which requests nothing and only sets it.
    static inline eng::AppStatic<bool> WillCallAfterSplash{false};

    void onCreate() override;
    void onEnable() override;
    void onFirstFrame() override;
    void onDisable() override;
    void onDestroy() override;

    void CallAd();

private:
    void at(CallInvokeAt moment);
};

}  // namespace services
