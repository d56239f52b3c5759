#pragma once
// The one way into ads. Every request passes the gate, in this order: a live
// handler is registered (AdsHandler::Singleton), the master switch
// AdsHandler::EnableAllAds is on (not asked by the event-list form of
// ShowRewarded) and MemoryChecker finds no critical memory (a fresh check
// per request). A request that fails the gate is dropped without a word; one
// that passes is forwarded and its impression event logged through the live
// FBAnalytics logger. Hide requests only need a handler. Main thread only.
#include <string>

#include "engine/core/Action.h"
#include "engine/core/EventList.h"

namespace services {

class AdsHandler;

class AdManager {
public:
    enum class BannerPosition { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };
    enum class MRECPosition { Top = 0, TopLeft = 1, TopRight = 2, Bottom = 3, BottomLeft = 4, BottomRight = 5 };

    static void ShowInterstitial();
    static void ShowRewarded(const eng::Action& RewardFunction);
    static void ShowRewarded(const eng::SharedEventList& RewardEvent);
    static void ShowBanner(BannerPosition adaptiveBannerPosition);
    static void ShowMREC(MRECPosition mRECPosition);
    static void HideBanner();
    static void HideMREC();

    // "Top", "BottomLeft", ...; the number for a value outside the enum.
    static std::string positionName(BannerPosition position);

private:
    static AdsHandler* handler();
    static bool passes(bool checkSwitch);
};

}  // namespace services
