/*
 * Plays the part of the AppLovin MAX SDK on the desktop, keeping ad state in units_ and views_ and
 * raising the SDK's events from timed, simulated results. update() drives it: it advances loads_,
 * whose clock the other parts read, then initialisation, banner refreshes and the panel in stage_.
 * Events go out through poster_, so load results and initialized_ change when the queue is
 * drained, not when they are decided. A caller sets the key, calls InitializeSdk() and waits for
 * the initialised event, because full-screen loads before that fail.
 */
#include "services/ads/sdk/applovin/DesktopMaxSdk.h"

#include "services/ads/sdk/UnitLabel.h"

#include "engine/core/Log.h"

namespace applovin {

namespace {

const char* formatCode(adsdk::AdFormat format) {
    switch (format) {
        case adsdk::AdFormat::Interstitial: return "INTER";
        case adsdk::AdFormat::Rewarded: return "REWARDED";
        case adsdk::AdFormat::AppOpen: return "APPOPEN";
        case adsdk::AdFormat::Banner: return "BANNER";
        case adsdk::AdFormat::MRec: return "MREC";
    }
    return "";
}

AdInfo infoFor(adsdk::AdFormat format, const std::string& adUnitId) {
    return AdInfo{adUnitId, formatCode(format), "Desktop", "", 0.0};
}

std::string describe(adsdk::AdFormat format, const std::string& adUnitId) {
    return std::string(adsdk::formatName(format)) + " " + adsdk::UnitLabel::of(adUnitId);
}

// A load failed by failNextLoads() reports Unspecified, so a handler can tell it from an ordinary
// NoFill. The banner path also calls this for filled loads, where finish() ignores the result.
ErrorInfo loadError(const adsdk::LoadOutcome& outcome) {
    return ErrorInfo{outcome.forced ? ErrorCode::Unspecified : ErrorCode::NoFill, outcome.error};
}

// Both createView() and moveView() pass positions through here, so a stored position is one that
// anchorOf() can map.
AdViewPosition checkedPosition(AdViewPosition position, const std::string& what) {
    if (anchorOf(position)) return position;
    eng::Log::error("APPLOVIN: {}: unknown position {}; using TopCenter", what, static_cast<int>(position));
    return AdViewPosition::TopCenter;
}

}  // namespace

// loads_ and stage_ are built from the sanitised config_, not the raw argument, so config_ must
// stay declared before them in the class.
DesktopMaxSdk::DesktopMaxSdk(eng::DispatchQueue& queue, const adsdk::DesktopAdConfig& config)
    : config_(config.sanitized()),
      loads_(config_.loadLatencySeconds, config_.fillRate, config_.seed),
      stage_(kNetworkName, config_.closeWhenWatched),
      poster_(queue) {
    eng::Log::debug("APPLOVIN: desktop network (load latency {} s, fill rate {}, seed {})",
                    config_.loadLatencySeconds, config_.fillRate, config_.seed);
}

void DesktopMaxSdk::SetSdkKey(const std::string& sdkKey) {
    // The key is a secret: only whether one is set is kept, and only its length logged.
    hasKey_ = !sdkKey.empty();
    eng::Log::debug("APPLOVIN: SDK key set ({} characters)", sdkKey.size());
}

void DesktopMaxSdk::InitializeSdk() {
    if (initStarted_) {
        eng::Log::debug("APPLOVIN: InitializeSdk called again; ignored");
        return;
    }
    // A refused start leaves initStarted_ false, so a later call works once a key has been set.
    if (!hasKey_) {
        eng::Log::error("APPLOVIN: InitializeSdk without an SDK key; the SDK stays uninitialised");
        return;
    }
    initStarted_ = true;
    // Timed on the loads_ clock, which stands at the last update(): from 2.0 with initSeconds 0.5,
    // the first update at 2.5 or later finishes.
    initDueAt_ = loads_.now() + config_.initSeconds;
    eng::Log::debug("APPLOVIN: initialising");
}

void DesktopMaxSdk::finishInitialization() {
    eng::Log::debug("APPLOVIN: initialised");
    poster_.post([this] {
        // Set just before the event, so a handler that loads an ad straight away already finds the
        // SDK initialised.
        initialized_ = true;
        Callbacks().OnSdkInitializedEvent.invoke(SdkConfiguration{true});
    });
}

// Formats without a case here, banners included, fall through to Interstitial, so view formats
// must use viewEventsOf().
FullScreenAdEvents& DesktopMaxSdk::eventsOf(adsdk::AdFormat format) {
    if (format == adsdk::AdFormat::Rewarded) return Callbacks().Rewarded;
    if (format == adsdk::AdFormat::AppOpen) return Callbacks().AppOpen;
    return Callbacks().Interstitial;
}

AdViewEvents& DesktopMaxSdk::viewEventsOf(adsdk::AdFormat format) {
    return format == adsdk::AdFormat::MRec ? Callbacks().MRec : Callbacks().Banner;
}

// The format is part of the key in units_, so one id used both as an interstitial and as a
// rewarded ad has two separate states.
void DesktopMaxSdk::LoadInterstitial(const std::string& id) { load(adsdk::AdFormat::Interstitial, id); }
bool DesktopMaxSdk::IsInterstitialReady(const std::string& id) const { return isReady(adsdk::AdFormat::Interstitial, id); }
void DesktopMaxSdk::ShowInterstitial(const std::string& id) { show(adsdk::AdFormat::Interstitial, id); }
void DesktopMaxSdk::LoadRewardedAd(const std::string& id) { load(adsdk::AdFormat::Rewarded, id); }
bool DesktopMaxSdk::IsRewardedAdReady(const std::string& id) const { return isReady(adsdk::AdFormat::Rewarded, id); }
void DesktopMaxSdk::ShowRewardedAd(const std::string& id) { show(adsdk::AdFormat::Rewarded, id); }
void DesktopMaxSdk::LoadAppOpenAd(const std::string& id) { load(adsdk::AdFormat::AppOpen, id); }
bool DesktopMaxSdk::IsAppOpenAdReady(const std::string& id) const { return isReady(adsdk::AdFormat::AppOpen, id); }
void DesktopMaxSdk::ShowAppOpenAd(const std::string& id) { show(adsdk::AdFormat::AppOpen, id); }

// Posted rather than raised on the spot, so a refused load behaves like a real one: the call
// returns first and the event follows at a drain.
void DesktopMaxSdk::postLoadFailed(adsdk::AdFormat format, const std::string& adUnitId, ErrorInfo error) {
    eng::Log::debug("APPLOVIN: {} failed to load: {}", describe(format, adUnitId), error.Message);
    poster_.post([this, format, adUnitId, error] { eventsOf(format).OnAdLoadFailedEvent.invoke(adUnitId, error); });
}

// A unit goes from idle to loading here, then to ready or back to idle when the posted result
// runs; show() uses up the ready state. The id and initialisation checks come before units_ is
// touched, so a rejected call creates no entry.
void DesktopMaxSdk::load(adsdk::AdFormat format, const std::string& adUnitId) {
    const std::string what = describe(format, adUnitId);
    if (adUnitId.empty()) return postLoadFailed(format, adUnitId, {ErrorCode::Unspecified, "Invalid ad unit id."});
    if (!initialized_)
        return postLoadFailed(format, adUnitId, {ErrorCode::SdkNotInitialized, "The SDK is not initialised."});
    FullScreenUnit& unit = units_[{format, adUnitId}];
    // An ignored call raises no event of its own; while a load is running, the caller hears only
    // that load's result.
    if (unit.loading || unit.ready) {
        eng::Log::debug("APPLOVIN: {} is already {}; load ignored", what, unit.ready ? "ready" : "loading");
        return;
    }
    unit.loading = true;
    eng::Log::debug("APPLOVIN: loading {}", what);
    loads_.start(false, [this, format, adUnitId, what](const adsdk::LoadOutcome& outcome) {
        if (outcome.filled)
            eng::Log::debug("APPLOVIN: {} loaded", what);
        else
            eng::Log::debug("APPLOVIN: {} failed to load: {}", what, outcome.error);
        // Until this task is drained the unit still counts as loading, so another load call in
        // between is ignored.
        poster_.post([this, format, adUnitId, outcome] {
            FullScreenUnit& unit = units_[{format, adUnitId}];
            // The flags change before the event is raised, so a handler can show the ad, or after
            // a failure start a new load, at once.
            unit.loading = false;
            unit.ready = outcome.filled;
            if (outcome.filled)
                eventsOf(format).OnAdLoadedEvent.invoke(adUnitId, infoFor(format, adUnitId));
            else
                eventsOf(format).OnAdLoadFailedEvent.invoke(adUnitId, loadError(outcome));
        });
    });
}

bool DesktopMaxSdk::isReady(adsdk::AdFormat format, const std::string& adUnitId) const {
    // find() rather than operator[], so that asking about an unknown unit adds no entry.
    auto it = units_.find(KeyLess::View{format, adUnitId});
    return it != units_.end() && it->second.ready;
}

void DesktopMaxSdk::show(adsdk::AdFormat format, const std::string& adUnitId) {
    const std::string what = describe(format, adUnitId);
    std::optional<ErrorInfo> failure;
    // Readiness is tested first: with no ad loaded, the error is FullscreenAdNotReady even while
    // another panel is up.
    if (!isReady(format, adUnitId))
        failure = ErrorInfo{ErrorCode::FullscreenAdNotReady, "No ad is ready for this unit."};
    else if (stage_.busy())
        failure = ErrorInfo{ErrorCode::FullscreenAdAlreadyShowing, "Another full-screen ad is already showing."};
    if (failure) {
        eng::Log::debug("APPLOVIN: {} failed to show: {}", what, failure->Message);
        poster_.post([this, format, adUnitId, error = *failure] {
            eventsOf(format).OnAdDisplayFailedEvent.invoke(adUnitId, error, infoFor(format, adUnitId));
        });
        return;
    }
    // Cleared only after both checks, so an ad refused because another panel was up stays ready
    // for a later try.
    units_[{format, adUnitId}].ready = false;  // a shown ad is used up
    const bool rewarded = format == adsdk::AdFormat::Rewarded;
    // With the default settings a rewarded panel counts down 10 s and can be closed from the
    // start, while the other formats run 5 s and enable the close button at 2 s.
    const adsdk::FullScreenShow panel{format, adUnitId,
                                      rewarded ? config_.rewardedSeconds : config_.interstitialSeconds,
                                      rewarded ? 0.0 : config_.skipAfterSeconds, rewarded};
    // Runs inside stage_.update() when the countdown ends, so a rewarded panel closed early posts
    // no reward. After a full watch the reward is posted before the hidden event, as onClosed can
    // only run later.
    auto onWatched = [this, adUnitId, what, rewarded] {
        eng::Log::debug("APPLOVIN: {} watched to the end", what);
        if (!rewarded) return;
        eng::Log::debug("APPLOVIN: {} pays its reward", what);
        poster_.post([this, adUnitId] {
            Callbacks().Rewarded.OnAdReceivedRewardEvent.invoke(adUnitId, Reward{},
                                                                infoFor(adsdk::AdFormat::Rewarded, adUnitId));
        });
    };
    auto onClosed = [this, format, adUnitId, what] {
        eng::Log::debug("APPLOVIN: {} hidden", what);
        poster_.post([this, format, adUnitId] {
            eventsOf(format).OnAdHiddenEvent.invoke(adUnitId, infoFor(format, adUnitId));
        });
    };
    // present() cannot refuse here, because busy() was ruled out above, so its return value is not
    // needed.
    stage_.present(panel, loads_.now(), std::move(onWatched), std::move(onClosed));
    eng::Log::debug("APPLOVIN: showing {}", what);
}

void DesktopMaxSdk::CreateBanner(const std::string& id, AdViewPosition p) { createView(adsdk::AdFormat::Banner, id, p); }
void DesktopMaxSdk::ShowBanner(const std::string& id) { setVisible(adsdk::AdFormat::Banner, id, true); }
void DesktopMaxSdk::HideBanner(const std::string& id) { setVisible(adsdk::AdFormat::Banner, id, false); }
void DesktopMaxSdk::DestroyBanner(const std::string& id) { destroyView(adsdk::AdFormat::Banner, id); }
void DesktopMaxSdk::UpdateBannerPosition(const std::string& id, AdViewPosition p) { moveView(adsdk::AdFormat::Banner, id, p); }
void DesktopMaxSdk::CreateMRec(const std::string& id, AdViewPosition p) { createView(adsdk::AdFormat::MRec, id, p); }
void DesktopMaxSdk::ShowMRec(const std::string& id) { setVisible(adsdk::AdFormat::MRec, id, true); }
void DesktopMaxSdk::HideMRec(const std::string& id) { setVisible(adsdk::AdFormat::MRec, id, false); }
void DesktopMaxSdk::DestroyMRec(const std::string& id) { destroyView(adsdk::AdFormat::MRec, id); }
void DesktopMaxSdk::UpdateMRecPosition(const std::string& id, AdViewPosition p) { moveView(adsdk::AdFormat::MRec, id, p); }

void DesktopMaxSdk::SetBannerBackgroundColor(const std::string& adUnitId, Color color) {
    if (AdView* view = findView(adsdk::AdFormat::Banner, adUnitId, "SetBannerBackgroundColor")) {
        view->background = color;
        eng::Log::debug("APPLOVIN: banner {} background ({}, {}, {}, {})", adsdk::UnitLabel::of(adUnitId), color.r, color.g, color.b,
                        color.a);
    }
}

void DesktopMaxSdk::SetBannerExtraParameter(const std::string& adUnitId, const std::string& key,
                                            const std::string& value) {
    if (AdView* view = findView(adsdk::AdFormat::Banner, adUnitId, "SetBannerExtraParameter")) {
        // presentation() acts only on the key adaptive_banner with the exact value "true"; other
        // pairs are just passed along for display. The new size shows in the next presentation
        // without a reload.
        view->extras[key] = value;
        eng::Log::debug("APPLOVIN: banner {} extra parameter {}={}", adsdk::UnitLabel::of(adUnitId), key, value);
    }
}

void DesktopMaxSdk::createView(adsdk::AdFormat format, const std::string& adUnitId, AdViewPosition position) {
    const std::string what = describe(format, adUnitId);
    position = checkedPosition(position, what);
    AdView& view = views_[{format, adUnitId}];
    // This also drops the background, extras and visibility, so those must be set again after a
    // second create.
    view = AdView{};  // creating again starts over
    view.position = position;
    // The new number makes results still in flight for the previous view stale, and finish()
    // discards them.
    view.generation = ++lastGeneration_;
    eng::Log::debug("APPLOVIN: {} created at {}, hidden", what, positionName(position));
    // The load starts while the view is still hidden, so an ad may already be there when the view
    // is shown.
    loadView(format, adUnitId, view);
}

DesktopMaxSdk::AdView* DesktopMaxSdk::findView(adsdk::AdFormat format, const std::string& adUnitId,
                                               const char* call) {
    auto it = views_.find(KeyLess::View{format, adUnitId});
    if (it != views_.end()) return &it->second;
    eng::Log::error("APPLOVIN: {} for {} that was never created; ignored", call, describe(format, adUnitId));
    return nullptr;
}

// Serves both the first load and each refresh. loading stays true until finish() runs, which keeps
// update() from starting a second load for the same view.
void DesktopMaxSdk::loadView(adsdk::AdFormat format, const std::string& adUnitId, AdView& view) {
    const std::string what = describe(format, adUnitId);
    const int generation = view.generation;
    view.loading = true;
    // Applies a load result at drain time, if the view is still the same one.
    auto finish = [this, format, adUnitId, generation](bool filled, const ErrorInfo& error) {
        // Looked up again by key, because the view may have been destroyed or recreated meanwhile.
        // If generation 1 is loading and the banner is created again as generation 2, the first
        // result matches nothing and raises no event.
        auto it = views_.find(KeyLess::View{format, adUnitId});
        if (it == views_.end() || it->second.generation != generation) return;
        AdView& current = it->second;
        current.loading = false;
        // Set after failures too, so a failed load is retried after the same wait: at clock 12
        // with the default 30 s, the next one starts at 42.
        current.nextLoadAt = loads_.now() + config_.bannerRefreshSeconds;
        if (filled) {
            current.loaded = true;
            // The event comes last, because its handler may destroy this view and leave current
            // dangling.
            viewEventsOf(format).OnAdLoadedEvent.invoke(adUnitId, infoFor(format, adUnitId));
        } else {
            // A failed refresh keeps the ad already on show.
            viewEventsOf(format).OnAdLoadFailedEvent.invoke(adUnitId, error);
        }
    };
    // This failure goes through finish() as well, which clears loading and sets nextLoadAt. A view
    // created before initialisation therefore waits a full refresh period for its next try; the
    // initialised event does not trigger one.
    if (!initialized_) {
        eng::Log::debug("APPLOVIN: {} cannot load before the SDK is initialised", what);
        poster_.post([finish] { finish(false, {ErrorCode::SdkNotInitialized, "The SDK is not initialised."}); });
        return;
    }
    eng::Log::debug("APPLOVIN: loading {}", what);
    loads_.start(false, [this, what, finish](const adsdk::LoadOutcome& outcome) {
        if (outcome.filled)
            eng::Log::debug("APPLOVIN: {} loaded", what);
        else
            eng::Log::debug("APPLOVIN: {} failed to load: {}", what, outcome.error);
        poster_.post([finish, outcome] { finish(outcome.filled, loadError(outcome)); });
    });
}

void DesktopMaxSdk::setVisible(adsdk::AdFormat format, const std::string& adUnitId, bool visible) {
    if (AdView* view = findView(format, adUnitId, visible ? "Show" : "Hide")) {
        // Only a flag: hiding neither drops the loaded ad nor stops refreshes, and showing is
        // allowed before any ad has loaded.
        view->visible = visible;
        eng::Log::debug("APPLOVIN: {} {}", describe(format, adUnitId), visible ? "shown" : "hidden");
    }
}

void DesktopMaxSdk::moveView(adsdk::AdFormat format, const std::string& adUnitId, AdViewPosition position) {
    if (AdView* view = findView(format, adUnitId, "UpdatePosition")) {
        // The ad, its refresh time and its generation are kept, so a load in flight still applies
        // after a move.
        view->position = checkedPosition(position, describe(format, adUnitId));
        eng::Log::debug("APPLOVIN: {} moved to {}", describe(format, adUnitId), positionName(view->position));
    }
}

void DesktopMaxSdk::destroyView(adsdk::AdFormat format, const std::string& adUnitId) {
    // A load still running for the view is not cancelled; finish() finds no entry for it and
    // returns without an event.
    if (!findView(format, adUnitId, "Destroy")) return;
    views_.erase({format, adUnitId});
    eng::Log::debug("APPLOVIN: {} destroyed", describe(format, adUnitId));
}

void DesktopMaxSdk::update(double now) {
    // Must come first: it moves the clock that the initialisation, refresh and panel steps below
    // read. Loads started further down can complete at the next update at the earliest.
    loads_.update(now);
    // initStarted_ stays true for good, so initReported_ is what limits this to one run.
    if (initStarted_ && !initReported_ && loads_.now() >= initDueAt_) {
        initReported_ = true;  // IsInitialized itself turns true at drain time, with the event
        finishInitialization();
    }
    // A new view is already loading when createView() returns, so nextLoadAt counts only once
    // finish() has set it. loadView() posts its events instead of raising them, so no handler can
    // add or erase views during this loop.
    for (auto& [key, view] : views_)
        if (!view.loading && loads_.now() >= view.nextLoadAt) loadView(key.first, key.second, view);
    // Given the loads_ clock rather than now, because show() took the panel's start time from that
    // same clock.
    stage_.update(loads_.now());
}

void DesktopMaxSdk::failNextLoads(int count, const std::string& error) {
    eng::Log::debug("APPLOVIN: the next {} loads will fail: {}", count, error);
    // The count is shared by all units in completion order, so a banner refresh can use up a
    // failure meant for an interstitial. A second call replaces what is left of the first.
    loads_.failNextLoads(count, error);
}

adsdk::AdPresentation DesktopMaxSdk::presentation() const {
    adsdk::AdPresentation out;
    out.fullScreen = stage_.view();
    // Hidden and unloaded views are listed too; their flags tell the drawing side to skip them.
    for (const auto& [key, view] : views_) {
        adsdk::BannerAdView banner;
        banner.network = kNetworkName;
        banner.format = key.first;
        banner.unitId = key.second;
        const auto adaptive = view.extras.find("adaptive_banner");
        // An MREC is 300x250 whatever its extras say. An adaptive banner leaves its size open
        // here, and resolveSize() works it out on the screen it is drawn on.
        if (key.first == adsdk::AdFormat::MRec)
            banner.size = adsdk::ViewSizeDp::fixed(300, 250);
        else if (adaptive != view.extras.end() && adaptive->second == "true")
            banner.size = adsdk::ViewSizeDp::fullWidthAdaptive();
        else
            banner.size = adsdk::ViewSizeDp::fixed(320, 50);
        banner.anchor = anchorOf(view.position).value_or(adsdk::Anchor::TopCenter);
        banner.positionName = positionName(view.position);
        banner.visible = view.visible;
        banner.loaded = view.loaded;
        banner.extras = view.extras;
        if (view.background) banner.background = {view.background->r, view.background->g, view.background->b,
                                                  view.background->a};
        out.banners.push_back(std::move(banner));
    }
    return out;
}

bool DesktopMaxSdk::closeFullScreen() {
    // On success onClosed has already run inside close(), so the hidden event is queued before
    // this returns.
    const bool closed = stage_.close();
    if (!closed) eng::Log::debug("APPLOVIN: close pressed, but no panel can be closed now");
    return closed;
}

}  // namespace applovin
