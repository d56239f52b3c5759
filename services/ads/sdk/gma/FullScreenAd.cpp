/*
 * Lets an ad be shown once: showWith passes it to the host only while it is unused and not
 * destroyed, and the notify methods turn the host's reports into events until Destroy silences
 * them.
 */
#include "services/ads/sdk/gma/FullScreenAd.h"

#include "services/ads/sdk/UnitLabel.h"

#include "engine/core/Log.h"

namespace gma {

FullScreenAd::FullScreenAd(adsdk::AdFormat format, std::string unitId, FullScreenAdHost* host)
    : format_(format), unitId_(std::move(unitId)), host_(host) {}

bool FullScreenAd::CanShowAd() const { return host_ && !used_ && !destroyed_; }

void FullScreenAd::Destroy() {
    if (destroyed_) return;
    // Set before dismiss, so a close that the host reports from inside that call raises no event.
    destroyed_ = true;
    if (host_) host_->dismiss(*this);
}

void FullScreenAd::showWith(FullScreenAdHost::RewardCallback onReward) {
    if (!host_) {
        eng::Log::error("ADMOB: {} {} cannot be shown: its network is gone", adsdk::formatName(format_), adsdk::UnitLabel::of(unitId_));
        return;
    }
    if (destroyed_ || used_) {
        const char* why = destroyed_ ? "The ad was destroyed." : "The ad has already been shown.";
        host_->reject(*this, AdError{kErrorInternal, why});
        return;
    }
    // A refused show returns false, so CanShowAd stays true and the caller may try again.
    used_ = host_->present(*this, std::move(onReward));
}

void FullScreenAd::notifyClosed() {
    if (!destroyed_) OnAdFullScreenContentClosed.invoke();
}

void FullScreenAd::notifyFailed(const AdError& error) {
    if (!destroyed_) OnAdFullScreenContentFailed.invoke(error);
}

}  // namespace gma
