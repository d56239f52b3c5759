#pragma once
// The desktop build's outside services, made in one place: the two ad
// networks (AdMob, AppLovin MAX), Firebase's app check and analytics,
// GameAnalytics, the remote configuration service, the Java bridge and the
// platform services. OutsideServices owns them all; install() puts it in the
// engine's services slot and registers each SDK there under the interface
// the game looks up (engine.service<gma::MobileAds>(), ...), sharing the
// owner's life, so the SDKs live until the engine drops its services: after
// its scenes and systems, before its dispatch queue, on which every SDK
// posts its callbacks.
//
// install() also adds two systems: OutsideServicesSystem, which calls both ad
// networks' update(now) with the real time at the start of every frame
// (before the engine drains the dispatch queue in the same step, so results
// reach the game in that frame), and the AdOverlay, which draws what the
// networks show and takes the player's press on the close button.
//
// Analytics of both services go, one JSON object a line, to
// <data directory>/analytics.jsonl.
//
// Only the SDKs are made here: the game's own layer on top of them (the
// Firebase logger, the ad handler, RemoteCheck, GameAnalytics' start) is
// carried by the start scene (content/StartSceneBuilder.h).
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/core/EngineSystem.h"
#include "engine/platform/DesktopJavaBridge.h"
#include "engine/platform/PlatformConfig.h"
#include "engine/platform/PlatformServices.h"
#include "services/ads/sdk/DesktopAdConfig.h"
#include "services/ads/sdk/applovin/DesktopMaxSdk.h"
#include "services/ads/sdk/gma/DesktopMobileAds.h"
#include "services/analytics/sdk/JsonLinesFile.h"
#include "services/analytics/sdk/firebase/DesktopFirebaseAnalytics.h"
#include "services/analytics/sdk/firebase/DesktopFirebaseApp.h"
#include "services/analytics/sdk/gameanalytics/DesktopGameAnalytics.h"
#include "services/remoteconfig/sdk/DesktopRemoteConfig.h"

namespace eng {
class DispatchQueue;
class Engine;
}  // namespace eng

namespace app {

struct Options;

class OutsideServices {
public:
    static constexpr const char* kAnalyticsFileName = "analytics.jsonl";

    struct Settings {
        adsdk::DesktopAdConfig admob;
        adsdk::DesktopAdConfig max;
        remoteconfig::DesktopRemoteConfigSettings remoteConfig;
        eng::PlatformConfig platform;
        eng::DesktopJavaBridgeSettings javaBridge;
        std::optional<bool> networkReachable;  // replaces the interface probe when set
        std::filesystem::path dataDir;         // the analytics file goes here
    };

    // The settings a run of the program asks for: latency, fill rate and ad
    // length from the command line, one seed stream per network, panels that
    // close themselves where nobody can press close (headless runs and the
    // autoplay bot), links handed to the desktop only in a windowed run.
    static Settings settingsFrom(const Options& options, const std::filesystem::path& dataDir);

    // Builds the services on the engine's dispatch queue, registers them and
    // adds their systems (see above). A second call changes nothing and
    // returns the services already installed.
    static OutsideServices& install(eng::Engine& engine, const Settings& settings);

    OutsideServices(eng::DispatchQueue& queue, const Settings& settings);
    OutsideServices(const OutsideServices&) = delete;
    OutsideServices& operator=(const OutsideServices&) = delete;

    // Main thread, once per frame: both ad networks' update with the real time.
    void update(double realNow);

    const std::filesystem::path& analyticsFile() const { return sink_.path(); }

    gma::DesktopMobileAds& mobileAds() { return mobileAds_; }
    applovin::DesktopMaxSdk& maxSdk() { return maxSdk_; }
    firebase::DesktopFirebaseApp& firebaseApp() { return firebaseApp_; }
    firebase::DesktopFirebaseAnalytics& firebaseAnalytics() { return firebaseAnalytics_; }
    gameanalytics::DesktopGameAnalytics& gameAnalytics() { return gameAnalytics_; }
    remoteconfig::DesktopRemoteConfig& remoteConfig() { return remoteConfig_; }
    eng::DesktopJavaBridge& javaBridge() { return javaBridge_; }
    eng::PlatformServices& platform() { return platform_; }

private:
    // Declaration order is teardown order reversed: the ad networks go
    // first, the analytics services before the sink they write to.
    analytics::JsonLinesFile sink_;
    eng::PlatformServices platform_;
    eng::DesktopJavaBridge javaBridge_;
    firebase::DesktopFirebaseApp firebaseApp_;
    firebase::DesktopFirebaseAnalytics firebaseAnalytics_;
    gameanalytics::DesktopGameAnalytics gameAnalytics_;
    remoteconfig::DesktopRemoteConfig remoteConfig_;
    gma::DesktopMobileAds mobileAds_;
    applovin::DesktopMaxSdk maxSdk_;
};

// Step 0 of every frame: the ad networks' update with the engine's real
// (unscaled) time, so loads complete and countdowns run at time scale 0 too.
// The services outlive it: the engine drops its systems before its services.
class OutsideServicesSystem final : public eng::EngineSystem {
public:
    OutsideServicesSystem(eng::Engine& engine, OutsideServices& services) : engine_(engine), services_(services) {}

    void beginFrame() override;

private:
    eng::Engine& engine_;
    OutsideServices& services_;
};

}  // namespace app
