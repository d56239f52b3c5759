/*
 * Records the calls it gets as text and holds each request until a test settles it. Loads wait in
 * two lists, one for full-screen ads and one for banners, and the shown ad waits in showing_; the
 * fill, fail, finish and close methods take an entry out and post its result. Nothing reaches the
 * game until the dispatch queue is drained, and full-screen ads are created only then. There is no
 * clock and no chance here, so a request the test forgets stays pending.
 */
#include "services/ads/sdk/gma/FakeMobileAds.h"

#include <algorithm>

namespace gma {

FakeMobileAds::FakeMobileAds(eng::DispatchQueue& queue) : poster_(queue) {}

// Ads and views may outlive the fake in a test's hands, so their host pointer is cleared before it
// goes.
FakeMobileAds::~FakeMobileAds() {
    for (auto& weak : ads_)
        if (auto ad = weak.lock()) ad->detachHost();
    for (auto& weak : views_)
        if (auto view = weak.lock()) view->detachHost();
}

void FakeMobileAds::Initialize(InitializationCallback onComplete) {
    calls_.push_back("Initialize");
    initCallbacks_.push_back(std::move(onComplete));
}

// Settles all waiting Initialize calls at once. A call made afterwards waits for another
// completeInitialization, since no ready state is remembered.
bool FakeMobileAds::completeInitialization() {
    if (initCallbacks_.empty()) return false;
    for (auto& callback : initCallbacks_)
        poster_.post([callback] {
            if (callback) callback(InitializationStatus{{{"FakeAdapter", "Ready"}}});
        });
    initCallbacks_.clear();
    return true;
}

void FakeMobileAds::LoadInterstitialAd(const std::string& unitId, const AdRequest& request,
                                       LoadCallback<InterstitialAd> onLoaded) {
    load(adsdk::AdFormat::Interstitial, unitId, request, std::move(onLoaded), "LoadInterstitialAd");
}

void FakeMobileAds::LoadRewardedAd(const std::string& unitId, const AdRequest& request,
                                   LoadCallback<RewardedAd> onLoaded) {
    load(adsdk::AdFormat::Rewarded, unitId, request, std::move(onLoaded), "LoadRewardedAd");
}

void FakeMobileAds::LoadAppOpenAd(const std::string& unitId, const AdRequest& request,
                                  LoadCallback<AppOpenAd> onLoaded) {
    load(adsdk::AdFormat::AppOpen, unitId, request, std::move(onLoaded), "LoadAppOpenAd");
}

template <class Ad>
void FakeMobileAds::load(adsdk::AdFormat format, const std::string& unitId, const AdRequest& request,
                         LoadCallback<Ad> onLoaded, const char* call) {
    // loadCount matches on this text, so the method name must come first and the unit id last,
    // after one space.
    calls_.push_back(std::string(call) + " " + unitId);
    auto resolve = [this, unitId, onLoaded](const adsdk::LoadOutcome& outcome) {
        poster_.post([this, unitId, outcome, onLoaded] {
            if (!outcome.filled) {
                if (onLoaded) onLoaded(nullptr, LoadAdError{AdError{kErrorNoFill, outcome.error}});
                return;
            }
            auto ad = std::make_shared<Ad>(unitId, static_cast<FullScreenAdHost*>(this));
            ads_.push_back(ad);
            if (onLoaded) onLoaded(ad, std::nullopt);
        });
    };
    loads_.push_back({{format, unitId, request}, std::move(resolve)});
}

// Counts from the call record, so settled loads are included. The space in the suffix keeps unit b
// from matching ab, and the "LoadAd " test leaves out banner loads.
int FakeMobileAds::loadCount(const std::string& unitId) const {
    const std::string suffix = " " + unitId;
    return static_cast<int>(std::count_if(calls_.begin(), calls_.end(), [&](const std::string& call) {
        return call.starts_with("Load") && !call.starts_with("LoadAd ") && call.ends_with(suffix);
    }));
}

std::vector<FakeMobileAds::PendingLoad> FakeMobileAds::pendingLoads() const {
    std::vector<PendingLoad> out;
    for (const auto& load : loads_) out.push_back(load.info);
    return out;
}

bool FakeMobileAds::resolveLoad(const std::string& unitId, const adsdk::LoadOutcome& outcome) {
    auto it = std::find_if(loads_.begin(), loads_.end(), [&](const Load& l) { return l.info.unitId == unitId; });
    if (it == loads_.end()) return false;
    // The resolver is moved out before the erase destroys its entry. With the entry gone first,
    // the same load cannot be settled twice.
    auto resolve = std::move(it->resolve);
    loads_.erase(it);
    resolve(outcome);
    return true;
}

bool FakeMobileAds::fillLoad(const std::string& unitId) { return resolveLoad(unitId, {true, false, {}}); }

bool FakeMobileAds::failLoad(const std::string& unitId, const std::string& message) {
    return resolveLoad(unitId, {false, false, message});
}

std::shared_ptr<BannerView> FakeMobileAds::CreateBannerView(const std::string& unitId, const AdSize& size,
                                                            AdPosition position) {
    calls_.push_back("CreateBannerView " + unitId + " " + positionName(position));
    auto view = std::make_shared<BannerView>(unitId, size, position, static_cast<BannerViewHost*>(this));
    views_.push_back(view);
    return view;
}

void FakeMobileAds::loadBanner(BannerView& view, const AdRequest&, int ticket) {
    calls_.push_back("LoadAd " + view.unitId());
    bannerLoads_.push_back({view.weak_from_this(), view.unitId(), ticket});
}

bool FakeMobileAds::resolveBannerLoad(const std::string& unitId, const adsdk::LoadOutcome& outcome) {
    auto it = std::find_if(bannerLoads_.begin(), bannerLoads_.end(),
                           [&](const BannerLoad& l) { return l.unitId == unitId; });
    if (it == bannerLoads_.end()) return false;
    // Copied because the erase ends the entry. It carries its own unit id, so a load whose view is
    // gone is still found and gives true, though the posted result then does nothing.
    BannerLoad load = *it;
    bannerLoads_.erase(it);
    // A failure uses up a number too: one failure and then a fill give the response id fake-2.
    const ResponseInfo response{"fake-" + std::to_string(++lastResponseId_), "FakeAdapter"};
    poster_.post([load, outcome, response] {
        auto view = load.view.lock();
        if (!view) return;
        if (outcome.filled)
            view->completeLoad(load.ticket, response);
        else
            view->failLoad(load.ticket, LoadAdError{AdError{kErrorNoFill, outcome.error}});
    });
    return true;
}

bool FakeMobileAds::fillBannerLoad(const std::string& unitId) { return resolveBannerLoad(unitId, {true, false, {}}); }

bool FakeMobileAds::failBannerLoad(const std::string& unitId, const std::string& message) {
    return resolveBannerLoad(unitId, {false, false, message});
}

std::vector<std::shared_ptr<BannerView>> FakeMobileAds::bannerViews() const {
    std::vector<std::shared_ptr<BannerView>> out;
    for (const auto& weak : views_)
        if (auto view = weak.lock(); view && !view->destroyed()) out.push_back(view);
    return out;
}

// The attempt is recorded even when it is refused. A show stays in showing_ until the test ends it
// or the ad is destroyed, and further shows are refused until then.
bool FakeMobileAds::present(FullScreenAd& ad, RewardCallback onReward) {
    calls_.push_back(std::string("Show ") + adsdk::formatName(ad.format()) + " " + ad.unitId());
    if (showing_) {
        reject(ad, AdError{kErrorInternal, "Another full-screen ad is already showing."});
        return false;
    }
    showing_ = OnShow{ad.weak_from_this(), std::move(onReward), {ad.format(), ad.unitId()}};
    return true;
}

void FakeMobileAds::reject(FullScreenAd& ad, const AdError& error) {
    std::weak_ptr<FullScreenAd> weak = ad.weak_from_this();
    poster_.post([weak, error] {
        if (auto a = weak.lock()) a->notifyFailed(error);
    });
}

void FakeMobileAds::dismiss(FullScreenAd& ad) {
    calls_.push_back(std::string("Destroy ") + adsdk::formatName(ad.format()) + " " + ad.unitId());
    // Other ads can be destroyed during a show without ending it. No closed event is posted for
    // the destroyed ad.
    if (showing_ && showing_->ad.lock().get() == &ad) showing_.reset();
}

std::optional<FakeMobileAds::Showing> FakeMobileAds::showing() const {
    if (!showing_) return std::nullopt;
    return showing_->info;
}

// Needs showing_ to be set; finishShow and closeShow check that. The reward is posted before the
// close, so the game hears of it first, and an ad shown without a reward callback only gets the
// close.
void FakeMobileAds::endShow(bool watched) {
    OnShow show = std::move(*showing_);
    showing_.reset();
    if (watched && show.onReward)
        poster_.post([ad = show.ad, onReward = show.onReward] {
            auto a = ad.lock();
            if (a && !a->destroyed()) onReward(Reward{});
        });
    poster_.post([ad = show.ad] {
        if (auto a = ad.lock()) a->notifyClosed();
    });
}

bool FakeMobileAds::finishShow() {
    if (!showing_) return false;
    endShow(true);
    return true;
}

bool FakeMobileAds::closeShow() {
    if (!showing_) return false;
    endShow(false);
    return true;
}

// Ends the show with a failure alone: neither a reward nor a close is posted.
bool FakeMobileAds::failShow(const std::string& message) {
    if (!showing_) return false;
    auto ad = showing_->ad;
    showing_.reset();
    poster_.post([ad, error = AdError{kErrorInternal, message}] {
        if (auto a = ad.lock()) a->notifyFailed(error);
    });
    return true;
}

}  // namespace gma
