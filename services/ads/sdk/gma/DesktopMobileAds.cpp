/*
 * Simulates an ad network in one process: loads go to a simulator, full-screen ads to a stage, and
 * results to the game through posted callbacks. update drives it, since it moves the clock that
 * loads, initialisation and the stage share. A full-screen load makes its ad object only when the
 * posted result runs; that ad calls back here through present, reject and dismiss. Banner views
 * exist from creation and ask for loads through loadBanner. Ads and views are held weakly, so the
 * game owns them and a dropped one disappears from the lists.
 */
#include "services/ads/sdk/gma/DesktopMobileAds.h"

#include "services/ads/sdk/UnitLabel.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace gma {

namespace {

std::string describe(adsdk::AdFormat format, const std::string& unitId) {
    return std::string(adsdk::formatName(format)) + " " + adsdk::UnitLabel::of(unitId);
}

std::string extrasText(const AdRequest& request) {
    std::string text;
    for (const auto& [key, value] : request.Extras) text += " " + key + "=" + value;
    return text;
}

// A failure asked for through failNextLoads is reported as an internal error and an ordinary miss
// as no fill, so the game can meet both codes.
LoadAdError loadError(const adsdk::LoadOutcome& outcome) {
    return LoadAdError{AdError{outcome.forced ? kErrorInternal : kErrorNoFill, outcome.error}};
}

template <class T>
void pruneExpired(std::vector<std::weak_ptr<T>>& list) {
    std::erase_if(list, [](const std::weak_ptr<T>& weak) { return weak.expired(); });
}

}  // namespace

DesktopMobileAds::DesktopMobileAds(eng::DispatchQueue& queue, const adsdk::DesktopAdConfig& config)
    : config_(config.sanitized()),
      loads_(config_.loadLatencySeconds, config_.fillRate, config_.seed),
      stage_(kNetworkName, config_.closeWhenWatched),
      poster_(queue) {
    eng::Log::debug("ADMOB: desktop network (load latency {} s, fill rate {}, seed {})", config_.loadLatencySeconds,
                    config_.fillRate, config_.seed);
}

DesktopMobileAds::~DesktopMobileAds() {
    // Ads and views the game still holds must not call back into a dead network.
    for (auto& weak : ads_)
        if (auto ad = weak.lock()) ad->detachHost();
    for (auto& weak : views_)
        if (auto view = weak.lock()) view->detachHost();
}

// Three cases: once initialised, a ready status is posted straight away; started but not yet due,
// the callback only joins the waiting list; the first call also sets the due time. With the clock
// at 10 and initSeconds at 2, update finishes the job once the clock reaches 12.
void DesktopMobileAds::Initialize(InitializationCallback onComplete) {
    if (initialized_) {
        eng::Log::debug("ADMOB: Initialize called again; already initialised");
        poster_.post([onComplete] {
            if (onComplete) onComplete(InitializationStatus{{{"DesktopAdapter", "Ready"}}});
        });
        return;
    }
    initCallbacks_.push_back(std::move(onComplete));
    if (initStarted_) return;
    initStarted_ = true;
    initDueAt_ = loads_.now() + config_.initSeconds;
    eng::Log::debug("ADMOB: initialising");
}

void DesktopMobileAds::finishInitialization() {
    initialized_ = true;
    eng::Log::debug("ADMOB: initialised");
    const InitializationStatus status{{{"DesktopAdapter", "Ready"}}};
    // The callbacks are posted and not called here, so one that calls Initialize again runs after
    // initialized_ is set and cannot change this list while it is walked.
    for (auto& callback : initCallbacks_)
        poster_.post([callback, status] {
            if (callback) callback(status);
        });
    initCallbacks_.clear();
}

void DesktopMobileAds::LoadInterstitialAd(const std::string& unitId, const AdRequest&,
                                          LoadCallback<InterstitialAd> onLoaded) {
    loadFullScreen(adsdk::AdFormat::Interstitial, unitId, std::move(onLoaded));
}

void DesktopMobileAds::LoadRewardedAd(const std::string& unitId, const AdRequest&, LoadCallback<RewardedAd> onLoaded) {
    loadFullScreen(adsdk::AdFormat::Rewarded, unitId, std::move(onLoaded));
}

void DesktopMobileAds::LoadAppOpenAd(const std::string& unitId, const AdRequest&, LoadCallback<AppOpenAd> onLoaded) {
    loadFullScreen(adsdk::AdFormat::AppOpen, unitId, std::move(onLoaded));
}

// The outcome is settled and logged in the simulator's callback, but the ad is built in the posted
// one. Until the queue is drained there is no ad, and a failed load gives the callback a null ad
// with an error.
template <class Ad>
void DesktopMobileAds::loadFullScreen(adsdk::AdFormat format, const std::string& unitId, LoadCallback<Ad> onLoaded) {
    const std::string what = describe(format, unitId);
    if (unitId.empty()) {
        eng::Log::error("ADMOB: {}: a load without an ad unit id fails", what);
        poster_.post([onLoaded] {
            if (onLoaded) onLoaded(nullptr, LoadAdError{AdError{kErrorInvalidRequest, "Invalid ad unit id."}});
        });
        return;
    }
    eng::Log::debug("ADMOB: loading {}", what);
    loads_.start(isTestUnit(unitId), [this, what, unitId, onLoaded](const adsdk::LoadOutcome& outcome) {
        if (outcome.filled)
            eng::Log::debug("ADMOB: {} loaded", what);
        else
            eng::Log::debug("ADMOB: {} failed to load: {}", what, outcome.error);
        poster_.post([this, unitId, outcome, onLoaded] {
            if (!outcome.filled) {
                if (onLoaded) onLoaded(nullptr, loadError(outcome));
                return;
            }
            auto ad = std::make_shared<Ad>(unitId, static_cast<FullScreenAdHost*>(this));
            // Only a weak reference is kept: if the callback does not store the ad, it dies when
            // this function ends and the next update prunes it.
            ads_.push_back(ad);
            if (onLoaded) onLoaded(ad, std::nullopt);
        });
    });
}

std::shared_ptr<BannerView> DesktopMobileAds::CreateBannerView(const std::string& unitId, const AdSize& size,
                                                               AdPosition position) {
    // A new view has no earlier position to keep, so an unknown one becomes Top;
    // BannerView::SetPosition keeps the old one instead.
    if (!anchorOf(position)) {
        eng::Log::error("ADMOB: banner view {}: unknown position {}; using Top", adsdk::UnitLabel::of(unitId), static_cast<int>(position));
        position = AdPosition::Top;
    }
    auto view = std::make_shared<BannerView>(unitId, size, position, static_cast<BannerViewHost*>(this));
    views_.push_back(view);
    const adsdk::AdFormat format = size.isMediumRectangle() ? adsdk::AdFormat::MRec : adsdk::AdFormat::Banner;
    const std::string sizeText = size.AnchoredAdaptive
                                     ? "anchored adaptive " + (size.Width <= 0 ? std::string("full width")
                                                                               : std::to_string(size.Width) + " dp")
                                     : std::to_string(size.Width) + "x" + std::to_string(size.Height);
    eng::Log::debug("ADMOB: {} view {} created, {} at {}", adsdk::formatName(format), adsdk::UnitLabel::of(unitId), sizeText,
                    positionName(position));
    return view;
}

void DesktopMobileAds::loadBanner(BannerView& view, const AdRequest& request, int ticket) {
    // weak_from_this works because CreateBannerView makes the view with make_shared. The load
    // takes no ownership, so a view the game drops while loading is not kept alive and its result
    // is discarded.
    auto weak = view.weak_from_this();
    const std::string unitId = view.unitId();
    if (unitId.empty()) {
        eng::Log::error("ADMOB: banner load without an ad unit id fails");
        poster_.post([weak, ticket] {
            if (auto v = weak.lock()) v->failLoad(ticket, LoadAdError{AdError{kErrorInvalidRequest, "Invalid ad unit id."}});
        });
        return;
    }
    eng::Log::debug("ADMOB: loading banner view {}{}", adsdk::UnitLabel::of(unitId), extrasText(request));
    loads_.start(isTestUnit(unitId), [this, weak, ticket, unitId](const adsdk::LoadOutcome& outcome) {
        ResponseInfo response;
        if (outcome.filled) {
            // Only filled loads take a number, so two fills with a failure between them still give
            // desktop-1 and desktop-2.
            response = {"desktop-" + std::to_string(++lastResponseId_), "DesktopAdapter"};
            eng::Log::debug("ADMOB: banner view {} loaded, response {}", adsdk::UnitLabel::of(unitId), response.ResponseId);
        } else {
            eng::Log::debug("ADMOB: banner view {} failed to load: {}", adsdk::UnitLabel::of(unitId), outcome.error);
        }
        poster_.post([weak, ticket, outcome, response] {
            auto v = weak.lock();
            if (!v) return;
            if (outcome.filled)
                v->completeLoad(ticket, response);
            else
                v->failLoad(ticket, loadError(outcome));
        });
    });
}

// App-open ads take the second return, with the same length and skip time as interstitials. A
// rewarded show passes 0 where the others pass skipAfterSeconds.
adsdk::FullScreenShow DesktopMobileAds::showFor(const FullScreenAd& ad) const {
    if (ad.format() == adsdk::AdFormat::Rewarded)
        return {ad.format(), ad.unitId(), config_.rewardedSeconds, 0.0, true};
    return {ad.format(), ad.unitId(), config_.interstitialSeconds, config_.skipAfterSeconds, false};
}

// Starts the panel unless one is up, in which case the ad gets a posted failure and the running
// show is untouched. The stage keeps the two lambdas for later, so they hold the ad weakly and
// copy its description; the ad may be gone by then.
bool DesktopMobileAds::present(FullScreenAd& ad, RewardCallback onReward) {
    const std::string what = describe(ad.format(), ad.unitId());
    if (stage_.busy()) {
        reject(ad, AdError{kErrorInternal, "Another full-screen ad is already showing."});
        return false;
    }
    std::weak_ptr<FullScreenAd> weak = ad.weak_from_this();
    auto onWatched = [this, weak, onReward, what] {
        eng::Log::debug("ADMOB: {} watched to the end", what);
        if (!onReward) return;
        eng::Log::debug("ADMOB: {} pays its reward", what);
        // An ad destroyed between the end of the show and the queue drain pays nothing, as
        // destroyed() is checked when the callback runs.
        poster_.post([weak, onReward] {
            auto a = weak.lock();
            if (a && !a->destroyed()) onReward(Reward{});
        });
    };
    auto onClosed = [this, weak, what] {
        eng::Log::debug("ADMOB: {} closed", what);
        poster_.post([weak] {
            if (auto a = weak.lock()) a->notifyClosed();
        });
    };
    stageToken_ = stage_.present(showFor(ad), loads_.now(), std::move(onWatched), std::move(onClosed));
    onStage_ = weak;
    eng::Log::debug("ADMOB: showing {}", what);
    return true;
}

void DesktopMobileAds::reject(FullScreenAd& ad, const AdError& error) {
    eng::Log::debug("ADMOB: {} failed to show: {}", describe(ad.format(), ad.unitId()), error.Message);
    std::weak_ptr<FullScreenAd> weak = ad.weak_from_this();
    poster_.post([weak, error] {
        if (auto a = weak.lock()) a->notifyFailed(error);
    });
}

void DesktopMobileAds::dismiss(FullScreenAd& ad) {
    eng::Log::debug("ADMOB: {} destroyed", describe(ad.format(), ad.unitId()));
    // Destroying an ad that is merely loaded must not take down another ad's panel, so the stage
    // is touched only when the ad on it is this one.
    auto current = onStage_.lock();
    if (current && current.get() == &ad) {
        stage_.dismiss(stageToken_);
        onStage_.reset();
        eng::Log::debug("ADMOB: the panel of the destroyed ad is taken down");
    }
}

void DesktopMobileAds::update(double now) {
    // The loads go first because they take in the new time; the due check and the stage then read
    // that same clock. The initialized_ test makes finishInitialization run once.
    loads_.update(now);
    if (initStarted_ && !initialized_ && loads_.now() >= initDueAt_) finishInitialization();
    stage_.update(loads_.now());
    pruneExpired(ads_);
    pruneExpired(views_);
}

void DesktopMobileAds::failNextLoads(int count, const std::string& error) {
    eng::Log::debug("ADMOB: the next {} loads will fail: {}", count, error);
    loads_.failNextLoads(count, error);
}

adsdk::AdPresentation DesktopMobileAds::presentation() const {
    adsdk::AdPresentation out;
    out.fullScreen = stage_.view();
    for (const auto& weak : views_) {
        auto view = weak.lock();
        // A destroyed view can still be held by the game, so a live pointer is not enough. Hidden
        // or unloaded views are listed too, with flags that tell them apart.
        if (!view || view->destroyed()) continue;
        adsdk::BannerAdView banner;
        banner.network = kNetworkName;
        banner.format = view->size().isMediumRectangle() ? adsdk::AdFormat::MRec : adsdk::AdFormat::Banner;
        banner.unitId = view->unitId();
        banner.size = view->size().toViewSize();
        banner.anchor = anchorOf(view->position()).value_or(adsdk::Anchor::TopCenter);
        banner.positionName = positionName(view->position());
        banner.visible = view->visible();
        banner.loaded = view->loaded();
        banner.extras = view->lastRequest().Extras;
        out.banners.push_back(std::move(banner));
    }
    return out;
}

bool DesktopMobileAds::closeFullScreen() {
    const bool closed = stage_.close();
    if (!closed) eng::Log::debug("ADMOB: close pressed, but no panel can be closed now");
    return closed;
}

}  // namespace gma
