/*
 * Makes the configured ad call at one chosen moment of the component's life: each hook passes its
 * own moment to at(), which runs CallAd when adCallingType names the same one.
 */
#include "services/ads/AdsCalling.h"

#include "services/ads/CallPlacementAd.h"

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

void AdsCalling::CallAd() { callPlacementAd<AdsCalling>(adCallingType); }

void AdsCalling::Show_InterstatialAD() { AdManager::ShowInterstitial(); }

}  // namespace services
