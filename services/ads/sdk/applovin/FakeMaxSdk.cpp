/*
 * Implements the scriptable SDK as a call log plus small tables of pending loads, ready units, the
 * ad on show and the ad views. The per-format SDK methods funnel into shared helpers keyed by
 * format and unit id, and those helpers log the call before acting on it. A full-screen ad moves
 * from pending to ready when a test resolves its load, from ready to showing on a show call, and
 * out of showing when the test ends it. Loads become ready, and events fire, inside callbacks
 * posted through the poster, while showing and ad view state change at once, inside the call.
 */
#include "services/ads/sdk/applovin/FakeMaxSdk.h"

#include <algorithm>

namespace applovin {

namespace {

AdInfo fakeInfo(const std::string& adUnitId) { return AdInfo{adUnitId, "", "Fake", "", 0.0}; }

}  // namespace

FakeMaxSdk::FakeMaxSdk(eng::DispatchQueue& queue) : poster_(queue) {}

// An empty unit id logs the bare call name with no trailing space. Callers with more to log append
// it to the id, so a banner created for "u1" at the top centre reads "CreateBanner u1 TopCenter".
void FakeMaxSdk::record(const std::string& call, const std::string& adUnitId) {
    calls_.push_back(adUnitId.empty() ? call : call + " " + adUnitId);
}

void FakeMaxSdk::SetSdkKey(const std::string& sdkKey) {
    calls_.push_back("SetSdkKey");
    sdkKey_ = sdkKey;
}

void FakeMaxSdk::InitializeSdk() { calls_.push_back("InitializeSdk"); }

bool FakeMaxSdk::completeInitialization() {
    if (initialized_) return false;
    poster_.post([this] {
        // The flag is set before the event is raised, so a handler that asks IsInitialized()
        // already gets true.
        initialized_ = true;
        Callbacks().OnSdkInitializedEvent.invoke(SdkConfiguration{true});
    });
    return true;
}

// Formats other than Rewarded and AppOpen fall through to the interstitial events.
FullScreenAdEvents& FakeMaxSdk::eventsOf(adsdk::AdFormat format) {
    if (format == adsdk::AdFormat::Rewarded) return Callbacks().Rewarded;
    if (format == adsdk::AdFormat::AppOpen) return Callbacks().AppOpen;
    return Callbacks().Interstitial;
}

AdViewEvents& FakeMaxSdk::viewEventsOf(adsdk::AdFormat format) {
    return format == adsdk::AdFormat::MRec ? Callbacks().MRec : Callbacks().Banner;
}

void FakeMaxSdk::LoadInterstitial(const std::string& id) { load(adsdk::AdFormat::Interstitial, id, "LoadInterstitial"); }
bool FakeMaxSdk::IsInterstitialReady(const std::string& id) const { return isReady(adsdk::AdFormat::Interstitial, id); }
void FakeMaxSdk::ShowInterstitial(const std::string& id) { show(adsdk::AdFormat::Interstitial, id, "ShowInterstitial"); }
void FakeMaxSdk::LoadRewardedAd(const std::string& id) { load(adsdk::AdFormat::Rewarded, id, "LoadRewardedAd"); }
bool FakeMaxSdk::IsRewardedAdReady(const std::string& id) const { return isReady(adsdk::AdFormat::Rewarded, id); }
void FakeMaxSdk::ShowRewardedAd(const std::string& id) { show(adsdk::AdFormat::Rewarded, id, "ShowRewardedAd"); }
void FakeMaxSdk::LoadAppOpenAd(const std::string& id) { load(adsdk::AdFormat::AppOpen, id, "LoadAppOpenAd"); }
bool FakeMaxSdk::IsAppOpenAdReady(const std::string& id) const { return isReady(adsdk::AdFormat::AppOpen, id); }
void FakeMaxSdk::ShowAppOpenAd(const std::string& id) { show(adsdk::AdFormat::AppOpen, id, "ShowAppOpenAd"); }

void FakeMaxSdk::load(adsdk::AdFormat format, const std::string& adUnitId, const char* call) {
    record(call, adUnitId);
    // Repeated loads of one unit are not merged: two calls leave two entries, and each needs its
    // own fillLoad or failLoad.
    pendingLoads_.push_back({format, adUnitId});
}

// Counts from the call log, so loads that were already filled or failed still count. The space in
// front of the id makes the match start at a word: "LoadRewardedAd u1" counts for "u1" but not for
// "1".
int FakeMaxSdk::loadCount(const std::string& adUnitId) const {
    const std::string suffix = " " + adUnitId;
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const std::string& call) {
        return (call.starts_with("LoadInterstitial ") || call.starts_with("LoadRewardedAd ") ||
                call.starts_with("LoadAppOpenAd ")) &&
               call.ends_with(suffix);
    }));
}

bool FakeMaxSdk::resolveLoad(const std::string& adUnitId, bool filled, const std::string& message) {
    // Matches on the unit id alone. Loads are appended in call order, so if one id is pending
    // under two formats, the one asked for first is resolved.
    auto it = std::find_if(pendingLoads_.begin(), pendingLoads_.end(),
                           [&](const Key& key) { return key.second == adUnitId; });
    if (it == pendingLoads_.end()) return false;
    // Copied before the erase, which invalidates the iterator; the callback needs the format and
    // id later, at the drain.
    const Key key = *it;
    pendingLoads_.erase(it);
    poster_.post([this, key, filled, message] {
        if (filled) {
            // Marked ready before the event, so a handler can show the ad straight from its loaded
            // callback.
            ready_.insert(key);
            eventsOf(key.first).OnAdLoadedEvent.invoke(key.second, fakeInfo(key.second));
        } else {
            eventsOf(key.first).OnAdLoadFailedEvent.invoke(key.second, ErrorInfo{ErrorCode::NoFill, message});
        }
    });
    return true;
}

bool FakeMaxSdk::fillLoad(const std::string& adUnitId) { return resolveLoad(adUnitId, true, {}); }

bool FakeMaxSdk::failLoad(const std::string& adUnitId, const std::string& message) {
    return resolveLoad(adUnitId, false, message);
}

bool FakeMaxSdk::isReady(adsdk::AdFormat format, const std::string& adUnitId) const {
    return ready_.count({format, adUnitId}) > 0;
}

void FakeMaxSdk::show(adsdk::AdFormat format, const std::string& adUnitId, const char* call) {
    record(call, adUnitId);
    // An ad already on show takes precedence in the error: a unit that is also not ready still
    // reports FullscreenAdAlreadyShowing. A refused show leaves a ready unit ready, so it can be
    // shown later without another load.
    if (!isReady(format, adUnitId) || showing_) {
        const ErrorInfo error = showing_ ? ErrorInfo{ErrorCode::FullscreenAdAlreadyShowing, "Already showing"}
                                         : ErrorInfo{ErrorCode::FullscreenAdNotReady, "Not ready"};
        poster_.post([this, format, adUnitId, error] {
            eventsOf(format).OnAdDisplayFailedEvent.invoke(adUnitId, error, fakeInfo(adUnitId));
        });
        return;
    }
    // Showing uses up the load: the unit needs a new load and fill before it can be shown again.
    // Both changes happen at once and no event is posted for a successful start.
    ready_.erase({format, adUnitId});
    showing_ = Showing{format, adUnitId};
}

// Requires an ad on show, since it dereferences showing_ unchecked; finishShow and hideShow test
// for that first. The slot is cleared before the events are posted, so another ready ad can be
// shown even before the drain. The reward is posted ahead of the hidden event.
void FakeMaxSdk::endShow(bool watched) {
    const Showing shown = *showing_;
    showing_.reset();
    if (watched && shown.format == adsdk::AdFormat::Rewarded)
        poster_.post([this, shown] {
            Callbacks().Rewarded.OnAdReceivedRewardEvent.invoke(shown.adUnitId, Reward{}, fakeInfo(shown.adUnitId));
        });
    poster_.post([this, shown] { eventsOf(shown.format).OnAdHiddenEvent.invoke(shown.adUnitId, fakeInfo(shown.adUnitId)); });
}

bool FakeMaxSdk::finishShow() {
    if (!showing_) return false;
    endShow(true);
    return true;
}

bool FakeMaxSdk::hideShow() {
    if (!showing_) return false;
    endShow(false);
    return true;
}

// Ends the show with a display-failed event in place of the hidden one, and with no reward. The
// unit does not become ready again, because show() already consumed its load.
bool FakeMaxSdk::failShow(const std::string& message) {
    if (!showing_) return false;
    const Showing shown = *showing_;
    showing_.reset();
    poster_.post([this, shown, message] {
        eventsOf(shown.format).OnAdDisplayFailedEvent.invoke(shown.adUnitId, ErrorInfo{ErrorCode::Unspecified, message},
                                                              fakeInfo(shown.adUnitId));
    });
    return true;
}

// Returns a pointer into the map, valid until that entry is erased, or null for a unit that was
// not created or has been destroyed.
FakeMaxSdk::AdViewState* FakeMaxSdk::view(adsdk::AdFormat format, const std::string& adUnitId) {
    auto it = views_.find({format, adUnitId});
    return it == views_.end() ? nullptr : &it->second;
}

void FakeMaxSdk::CreateBanner(const std::string& adUnitId, AdViewPosition position) {
    record("CreateBanner", adUnitId + " " + positionName(position));
    // Creating an existing banner again replaces its whole state: it becomes hidden and loses its
    // extras and background.
    views_[{adsdk::AdFormat::Banner, adUnitId}] = AdViewState{position, false, {}, std::nullopt};
}

void FakeMaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    record("SetBannerBackgroundColor", adUnitId);
    // For an unknown unit the call is still logged but changes nothing; the other setters, show,
    // hide and move calls behave the same way.
    if (auto* v = view(adsdk::AdFormat::Banner, adUnitId)) v->background = color;
}

void FakeMaxSdk::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                         const std::string& value) {
    record("SetBannerExtraParameter", adUnitId + " " + key + "=" + value);
    // Setting a key again overwrites its earlier value, while the log keeps both calls.
    if (auto* v = view(adsdk::AdFormat::Banner, adUnitId)) v->extras[key] = value;
}

void FakeMaxSdk::ShowBanner(const std::string& adUnitId) {
    record("ShowBanner", adUnitId);
    if (auto* v = view(adsdk::AdFormat::Banner, adUnitId)) v->visible = true;
}

void FakeMaxSdk::HideBanner(const std::string& adUnitId) {
    record("HideBanner", adUnitId);
    if (auto* v = view(adsdk::AdFormat::Banner, adUnitId)) v->visible = false;
}

void FakeMaxSdk::DestroyBanner(const std::string& adUnitId) {
    record("DestroyBanner", adUnitId);
    views_.erase({adsdk::AdFormat::Banner, adUnitId});
}

void FakeMaxSdk::UpdateBannerPosition(const std::string& adUnitId, AdViewPosition position) {
    record("UpdateBannerPosition", adUnitId + " " + positionName(position));
    if (auto* v = view(adsdk::AdFormat::Banner, adUnitId)) v->position = position;
}

void FakeMaxSdk::CreateMRec(const std::string& adUnitId, AdViewPosition position) {
    record("CreateMRec", adUnitId + " " + positionName(position));
    // The format is part of the key, so a banner and an MREC can share a unit id without touching
    // each other's state.
    views_[{adsdk::AdFormat::MRec, adUnitId}] = AdViewState{position, false, {}, std::nullopt};
}

void FakeMaxSdk::ShowMRec(const std::string& adUnitId) {
    record("ShowMRec", adUnitId);
    if (auto* v = view(adsdk::AdFormat::MRec, adUnitId)) v->visible = true;
}

void FakeMaxSdk::HideMRec(const std::string& adUnitId) {
    record("HideMRec", adUnitId);
    if (auto* v = view(adsdk::AdFormat::MRec, adUnitId)) v->visible = false;
}

void FakeMaxSdk::DestroyMRec(const std::string& adUnitId) {
    record("DestroyMRec", adUnitId);
    views_.erase({adsdk::AdFormat::MRec, adUnitId});
}

void FakeMaxSdk::UpdateMRecPosition(const std::string& adUnitId, AdViewPosition position) {
    record("UpdateMRecPosition", adUnitId + " " + positionName(position));
    if (auto* v = view(adsdk::AdFormat::MRec, adUnitId)) v->position = position;
}

// Hands back a copy, so a result taken earlier does not follow later calls; ask again after each
// change.
std::optional<FakeMaxSdk::AdViewState> FakeMaxSdk::banner(const std::string& adUnitId) const {
    auto it = views_.find({adsdk::AdFormat::Banner, adUnitId});
    if (it == views_.end()) return std::nullopt;
    return it->second;
}

std::optional<FakeMaxSdk::AdViewState> FakeMaxSdk::mrec(const std::string& adUnitId) const {
    auto it = views_.find({adsdk::AdFormat::MRec, adUnitId});
    if (it == views_.end()) return std::nullopt;
    return it->second;
}

bool FakeMaxSdk::raiseViewEvent(adsdk::AdFormat format, const std::string& adUnitId, bool filled,
                                const std::string& message) {
    // Existence is checked at the time of the call, not at the drain. Visibility plays no part: a
    // hidden view raises its events too, and the view's stored state is left as it was.
    if (!view(format, adUnitId)) return false;
    poster_.post([this, format, adUnitId, filled, message] {
        if (filled)
            viewEventsOf(format).OnAdLoadedEvent.invoke(adUnitId, fakeInfo(adUnitId));
        else
            viewEventsOf(format).OnAdLoadFailedEvent.invoke(adUnitId, ErrorInfo{ErrorCode::NoFill, message});
    });
    return true;
}

bool FakeMaxSdk::fillBanner(const std::string& id) { return raiseViewEvent(adsdk::AdFormat::Banner, id, true, {}); }
bool FakeMaxSdk::failBanner(const std::string& id, const std::string& m) { return raiseViewEvent(adsdk::AdFormat::Banner, id, false, m); }
bool FakeMaxSdk::fillMRec(const std::string& id) { return raiseViewEvent(adsdk::AdFormat::MRec, id, true, {}); }
bool FakeMaxSdk::failMRec(const std::string& id, const std::string& m) { return raiseViewEvent(adsdk::AdFormat::MRec, id, false, m); }

}  // namespace applovin
