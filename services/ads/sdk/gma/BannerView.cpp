/*
 * Keeps the state of one banner and leaves the loading to its host. LoadAd hands the host a
 * numbered ticket, and the result comes back later through completeLoad or failLoad, which raise
 * the events. Show, Hide and SetPosition change fields that the network reads when it describes
 * what is on screen. Destroy is final: later loads, shows, hides and moves are logged and dropped,
 * and late results are discarded silently.
 */
#include "services/ads/sdk/gma/BannerView.h"

#include "services/ads/sdk/UnitLabel.h"

#include "engine/core/Log.h"

namespace gma {

BannerView::BannerView(std::string unitId, AdSize size, AdPosition position, BannerViewHost* host)
    : unitId_(std::move(unitId)), size_(size), position_(position), host_(host) {}

bool BannerView::usable(const char* call) const {
    if (destroyed_) {
        eng::Log::error("ADMOB: {} on destroyed banner view {} ignored", call, adsdk::UnitLabel::of(unitId_));
        return false;
    }
    return true;
}

void BannerView::LoadAd(const AdRequest& request) {
    if (!usable("LoadAd")) return;
    if (!host_) {
        eng::Log::error("ADMOB: banner view {} cannot load: its network is gone", adsdk::UnitLabel::of(unitId_));
        return;
    }
    request_ = request;
    // The ticket goes up with each load, so of two loads in a row the first holds 1 and the second
    // 2, and a result carrying 1 no longer matches.
    host_->loadBanner(*this, request_, ++ticket_);
}

void BannerView::Show() {
    if (!usable("Show")) return;
    visible_ = true;
    eng::Log::debug("ADMOB: banner view {} shown at {}", adsdk::UnitLabel::of(unitId_), positionName(position_));
}

void BannerView::Hide() {
    if (!usable("Hide")) return;
    visible_ = false;
    eng::Log::debug("ADMOB: banner view {} hidden", adsdk::UnitLabel::of(unitId_));
}

void BannerView::SetPosition(AdPosition position) {
    if (!usable("SetPosition")) return;
    if (!anchorOf(position)) {
        eng::Log::error("ADMOB: banner view {}: unknown position {} ignored", adsdk::UnitLabel::of(unitId_), static_cast<int>(position));
        return;
    }
    position_ = position;
    eng::Log::debug("ADMOB: banner view {} moved to {}", adsdk::UnitLabel::of(unitId_), positionName(position_));
}

void BannerView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    visible_ = false;
    loaded_ = false;
    eng::Log::debug("ADMOB: banner view {} destroyed", adsdk::UnitLabel::of(unitId_));
}

void BannerView::completeLoad(int ticket, const ResponseInfo& response) {
    if (destroyed_ || ticket != ticket_) return;
    // State is set before the event, so a handler that asks loaded() or GetResponseInfo() sees the
    // new ad.
    loaded_ = true;
    response_ = response;
    OnBannerAdLoaded.invoke();
}

void BannerView::failLoad(int ticket, const LoadAdError& error) {
    // A failed refresh keeps the ad already on show.
    if (destroyed_ || ticket != ticket_) return;
    OnBannerAdLoadFailed.invoke(error);
}

}  // namespace gma
