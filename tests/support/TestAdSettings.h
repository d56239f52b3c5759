#pragma once
// Ad settings of the right forms (an 86-character key, AppLovin and AdMob
// unit ids as the networks write them) for tests that start an ad handler
// on the scriptable network fakes; the ids tell the units apart in the
// fakes' call lists.
#include <string>

#include "services/ads/AdsSettings.h"

namespace testsupport {

inline services::AdsSettings adSettings() {
    services::AdsSettings s;
    s.AppLovinSdkKey = std::string(86, 'k');
    s.AppLovinOpenAppID = "00000000000000a0";
    s.AppLovinInterstitialID = "00000000000000a1";
    s.AppLovinRewardedID = "00000000000000a2";
    s.AppLovinBannerID = "00000000000000a3";
    s.AppLovinMRECID = "00000000000000a4";
    s.AdmobOpenAppID = "ca-app-pub-1111111111111111/0000000000";
    s.AdmobInterstitialID = "ca-app-pub-1111111111111111/0000000001";
    s.AdmobRewardedID = "ca-app-pub-1111111111111111/0000000002";
    s.AdmobBannerID = "ca-app-pub-1111111111111111/0000000003";
    s.AdmobBannerID_Right = "ca-app-pub-1111111111111111/0000000004";
    s.AdmobMRECID = "ca-app-pub-1111111111111111/0000000005";
    return s;
}

}  // namespace testsupport
