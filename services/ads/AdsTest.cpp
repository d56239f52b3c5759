/*
 * Passes each button press on as one call: most go through AdManager, while the two destroy
 * buttons reach the handler directly through its Singleton slot and do nothing while that slot is
 * empty.
 */
#include "services/ads/AdsTest.h"

#include "engine/core/Log.h"
#include "services/ads/AdManager.h"
#include "services/ads/AdsHandler.h"

namespace services {

void AdsTest::RewardFunction() { eng::Log::debug("Get Reward"); }
void AdsTest::ShowInterstitial() { AdManager::ShowInterstitial(); }
// The reward is handed over as an action bound to this component, so RewardFunction runs on a
// payout, not on the press.
void AdsTest::ShowRewarded() { AdManager::ShowRewarded(eng::Action(this, &AdsTest::RewardFunction)); }
void AdsTest::ShowBanner() { AdManager::ShowBanner(AdManager::BannerPosition::Top); }
void AdsTest::HideBanner() { AdManager::HideBanner(); }

void AdsTest::DestroyAdmobAdaptive() {
    if (AdsHandler* handler = AdsHandler::Singleton.get()) handler->DestroyAdmobAdaptive();
}

void AdsTest::DestroyAplovinBanner() {
    if (AdsHandler* handler = AdsHandler::Singleton.get()) handler->DestroyAppLovinBanner();
}

void AdsTest::ShowMREC() { AdManager::ShowMREC(AdManager::MRECPosition::TopLeft); }
void AdsTest::HideMREC() { AdManager::HideMREC(); }

}  // namespace services
