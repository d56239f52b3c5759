/*
 * Turns a static ad request into calls on the registered AdsHandler, then tells analytics about
 * it. Show requests go through passes() first, and because a true answer proves that a handler
 * exists, the calls after it use handler() without another null test. The logger is looked up
 * separately and may be absent; the ad request goes ahead all the same.
 */
#include "services/ads/AdManager.h"

#include "engine/core/Log.h"
#include "services/ads/AdsHandler.h"
#include "services/ads/MemoryChecker.h"
#include "services/analytics/FBAnalytics.h"

namespace services {

namespace {

FBAnalytics* logger() { return FBAnalytics::Instance.get(); }

}  // namespace

AdsHandler* AdManager::handler() { return AdsHandler::Singleton.get(); }

// The memory check comes last, so a request turned down for want of a handler or by the switch
// does not cost a fresh check.
bool AdManager::passes(bool checkSwitch) {
    if (!handler()) return false;
    if (checkSwitch && !AdsHandler::EnableAllAds) return false;
    return !MemoryChecker::NotEnoughMemory();
}

void AdManager::ShowInterstitial() {
    if (!passes(true)) return;
    handler()->ShowInterstitial();
    if (FBAnalytics* fb = logger()) fb->InterstialAdImpression();
    eng::Log::debug("show initersitjiotji");
}

void AdManager::ShowRewarded(const eng::Action& RewardFunction) {
    if (!passes(true)) return;
    // The reward goes in before the ad is shown, because GiveReward runs whatever list the handler
    // holds when the ad pays.
    handler()->SetReward(RewardFunction);
    handler()->ShowReward();
    if (FBAnalytics* fb = logger()) fb->RewardedAdImpression();
}

void AdManager::ShowRewarded(const eng::SharedEventList& RewardEvent) {
    if (!passes(false)) return;
    handler()->SetReward(RewardEvent);
    handler()->ShowReward();
    if (FBAnalytics* fb = logger()) fb->RewardedAdImpression();
}

void AdManager::ShowBanner(BannerPosition adaptiveBannerPosition) {
    if (!passes(true)) return;
    handler()->ShowBanner(adaptiveBannerPosition);
    if (FBAnalytics* fb = logger()) fb->BannerAdImpression();
}

void AdManager::ShowMREC(MRECPosition mRECPosition) {
    if (!passes(true)) return;
    handler()->ShowMREC(mRECPosition);
    if (FBAnalytics* fb = logger()) fb->MRECAdImpression();
}

// Hides every kind of banner without asking which one is up; the handler skips those it has not
// made.
void AdManager::HideBanner() {
    AdsHandler* h = handler();
    if (!h) return;
    h->HideAppLovinBanner();
    h->HideAdmobBanner();
    h->HideAdmobBannerDouble();
    h->HideAdmobAdaptive();
}

void AdManager::HideMREC() {
    AdsHandler* h = handler();
    if (!h) return;
    h->HideAppLovinMREC();
    h->HideAdmobMREC();
}

std::string AdManager::positionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::Top: return "Top";
        case BannerPosition::TopLeft: return "TopLeft";
        case BannerPosition::TopRight: return "TopRight";
        case BannerPosition::Bottom: return "Bottom";
        case BannerPosition::BottomLeft: return "BottomLeft";
        case BannerPosition::BottomRight: return "BottomRight";
    }
    // Reached just by a value cast from outside the enum: 9 gives "9".
    return std::to_string(static_cast<int>(position));
}

}  // namespace services
