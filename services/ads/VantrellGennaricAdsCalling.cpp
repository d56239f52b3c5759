/*
 * Each lifecycle hook passes its own moment to at(), which makes the ad call only when that moment
 * equals the one configured in adCallingType.
 */
#include "services/ads/VantrellGennaricAdsCalling.h"

#include "services/ads/CallPlacementAd.h"

namespace services {

void VantrellGennaricAdsCalling::at(CallInvokeAt moment) {
    if (adCallingType.callInvokeAt == moment) CallAd();
}

void VantrellGennaricAdsCalling::onCreate() { at(CallInvokeAt::OnAwake); }
void VantrellGennaricAdsCalling::onEnable() { at(CallInvokeAt::OnEnabled); }
void VantrellGennaricAdsCalling::onFirstFrame() {
    at(CallInvokeAt::OnStart);
    // No hook passes Manually to at(), so this delayed call cannot double one made there.
    if (adCallingType.callInvokeAt == CallInvokeAt::Manually) invoke(&VantrellGennaricAdsCalling::CallAd, 1.0f);
}
void VantrellGennaricAdsCalling::onDisable() { at(CallInvokeAt::OnDisabled); }
void VantrellGennaricAdsCalling::onDestroy() { at(CallInvokeAt::OnDestory); }

void VantrellGennaricAdsCalling::CallAd() { callPlacementAd<VantrellGennaricAdsCalling>(adCallingType); }

}  // namespace services
