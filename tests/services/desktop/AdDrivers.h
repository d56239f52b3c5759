/*
 * Runs an interstitial or rewarded ad on AdMob or AppLovin MAX behind one interface, so the same
 * test can cover both networks. makeDriver builds the driver, which needs the network's SDK
 * already registered as an engine service; the test then calls initialise, load and show in turn
 * and reads the public fields. Load results from either SDK end in arrived(), which stamps them.
 * AdMob hands over an ad object that has to be kept until it is shown, while MAX is addressed by
 * unit id and answers through shared events.
 */
#pragma once
// One full-screen ad of either network, driven through the interface the
// game finds in the engine's services slot, recording what reached the game:
// when and on which thread the load result came, whether it came inside a
// frame, closes and payouts.
#include <memory>
#include <ostream>
#include <optional>
#include <string>
#include <thread>

#include "engine/core/Engine.h"
#include "services/ads/sdk/applovin/MaxSdk.h"
#include "services/ads/sdk/gma/MobileAds.h"

namespace desktoptest {

class FullScreenDriver {
public:
    virtual ~FullScreenDriver() = default;
    virtual const char* network() const = 0;
    virtual void initialise() = 0;
    virtual void load() = 0;
    virtual void show() = 0;

    std::string unit;
    adsdk::AdFormat format = adsdk::AdFormat::Interstitial;
    bool initialised = false;
    bool loaded = false;
    // Empty until a load result arrives, whether filled or failed, which tells "no answer yet"
    // from a failed load: loaded is false in both cases.
    std::optional<double> loadedAt;  // real time of the frame the result came in
    bool loadedInFrame = false;
    std::thread::id loadThread;
    int closed = 0;
    int rewards = 0;

protected:
    FullScreenDriver(eng::Engine& engine, const bool& insideFrame, adsdk::AdFormat f, std::string u)
        : unit(std::move(u)), format(f), engine_(engine), insideFrame_(insideFrame) {}
    // Has to run directly inside the SDK's callback, because the time, the frame flag and the
    // thread id are all read at the moment of the call.
    void arrived(bool filled) {
        loaded = filled;
        loadedAt = engine_.time().realtimeSinceStartup();
        loadedInFrame = insideFrame_;
        loadThread = std::this_thread::get_id();
    }
    eng::Engine& engine_;
    // A reference to the caller's flag, not a copy, so arrived() sees its value at that instant.
    // The flag has to outlive the driver.
    const bool& insideFrame_;
};

class AdMobDriver final : public FullScreenDriver {
public:
    static constexpr const char* kUnit = "ca-app-pub-1234567890123456/1234567890";

    AdMobDriver(eng::Engine& engine, const bool& insideFrame, adsdk::AdFormat format)
        : FullScreenDriver(engine, insideFrame, format, kUnit), ads_(*engine.service<gma::MobileAds>()) {}
    const char* network() const override { return "AdMob"; }
    void initialise() override {
        ads_.Initialize([this](const gma::InitializationStatus&) { initialised = true; });
    }
    void load() override {
        if (format == adsdk::AdFormat::Rewarded)
            ads_.LoadRewardedAd(unit, {}, [this](std::shared_ptr<gma::RewardedAd> ad, const auto&) {
                // Held as a member so the ad is still there when show() is called later. A failed
                // load stores null here, and show() then does nothing.
                rewarded_ = ad;
                keep(ad);
            });
        else
            ads_.LoadInterstitialAd(unit, {}, [this](std::shared_ptr<gma::InterstitialAd> ad, const auto&) {
                interstitial_ = ad;
                keep(ad);
            });
    }
    void show() override {
        if (rewarded_) rewarded_->Show([this](const gma::Reward&) { ++rewards; });
        if (interstitial_) interstitial_->Show();
    }

private:
    // Both formats meet here through their common base. A null ad is reported as a failed load;
    // otherwise the close handler goes on this particular ad, so each newly loaded ad needs its
    // own subscription.
    void keep(const std::shared_ptr<gma::FullScreenAd>& ad) {
        arrived(ad != nullptr);
        if (ad) ad->OnAdFullScreenContentClosed.subscribe([this] { ++closed; });
    }
    gma::MobileAds& ads_;
    std::shared_ptr<gma::InterstitialAd> interstitial_;
    std::shared_ptr<gma::RewardedAd> rewarded_;
};

class MaxDriver final : public FullScreenDriver {
public:
    static constexpr const char* kUnit = "0123456789abcdef";

    MaxDriver(eng::Engine& engine, const bool& insideFrame, adsdk::AdFormat format)
        : FullScreenDriver(engine, insideFrame, format, kUnit), sdk_(*engine.service<applovin::MaxSdk>()) {
        // All handlers are attached in the constructor, before initialise() or load() can set off
        // an event.
        auto& callbacks = sdk_.Callbacks();
        callbacks.OnSdkInitializedEvent.subscribe([this](const applovin::SdkConfiguration&) { initialised = true; });
        // The events belong to a format, not to a single ad, and the handlers ignore the unit id
        // they are given, so one subscription serves repeated loads.
        applovin::FullScreenAdEvents& events = rewarded() ? callbacks.Rewarded : callbacks.Interstitial;
        events.OnAdLoadedEvent.subscribe([this](const std::string&, const applovin::AdInfo&) { arrived(true); });
        events.OnAdLoadFailedEvent.subscribe([this](const std::string&, const applovin::ErrorInfo&) { arrived(false); });
        events.OnAdHiddenEvent.subscribe([this](const std::string&, const applovin::AdInfo&) { ++closed; });
        // Payouts exist only among the rewarded events, so this goes past the shared base type and
        // is subscribed for interstitials too.
        callbacks.Rewarded.OnAdReceivedRewardEvent.subscribe(
            [this](const std::string&, const applovin::Reward&, const applovin::AdInfo&) { ++rewards; });
    }
    const char* network() const override { return "AppLovin MAX"; }
    void initialise() override {
        // The key has to be in place before InitializeSdk starts the SDK.
        sdk_.SetSdkKey("desktop-test-sdk-key");
        sdk_.InitializeSdk();
    }
    void load() override {
        if (rewarded()) sdk_.LoadRewardedAd(unit);
        else sdk_.LoadInterstitial(unit);
    }
    void show() override {
        if (rewarded()) sdk_.ShowRewardedAd(unit);
        else sdk_.ShowInterstitial(unit);
    }

private:
    bool rewarded() const { return format == adsdk::AdFormat::Rewarded; }
    applovin::MaxSdk& sdk_;
};

enum class Network { AdMob, Max };
// GoogleTest finds this by argument-dependent lookup and prints the network's name for a
// parameter, so it must stay in the same namespace as Network.
inline void PrintTo(Network n, std::ostream* os) { *os << (n == Network::AdMob ? "AdMob" : "AppLovin MAX"); }

// insideFrame is passed on by reference all the way to the base class, so a temporary must not be
// given here.
inline std::unique_ptr<FullScreenDriver> makeDriver(Network network, eng::Engine& engine, const bool& insideFrame,
                                                    adsdk::AdFormat format) {
    if (network == Network::AdMob) return std::make_unique<AdMobDriver>(engine, insideFrame, format);
    return std::make_unique<MaxDriver>(engine, insideFrame, format);
}

}  // namespace desktoptest
