/*
 * Builds the services as members of one object and hands the engine a pointer to each that shares
 * the whole object's life. settingsFrom() turns the command line into Settings; install() then
 * makes the owner, fills the service slots and adds the two systems that work on its members. From
 * there on, OutsideServicesSystem drives both ad networks once a frame through update().
 */
#include "app/OutsideServices.h"

#include <algorithm>
#include <system_error>

#include "app/AdOverlay.h"
#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace app {

namespace {

adsdk::DesktopAdConfig adConfig(double latency, double fillRate, std::uint32_t seed, const Options& options) {
    adsdk::DesktopAdConfig config;
    config.loadLatencySeconds = latency;
    config.fillRate = fillRate;
    config.seed = seed;
    config.interstitialSeconds = options.adDuration;
    config.rewardedSeconds = options.adDuration;
    // The skip point may not lie past the end of the ad: with a 3 second ad, a skip point of 5
    // comes down to 3.
    config.skipAfterSeconds = std::min(config.skipAfterSeconds, options.adDuration);
    config.closeWhenWatched = options.headless || options.autoplay;
    // Called last, so that it sees the command line's values and not just the defaults.
    return config.sanitized();
}

// The owner's life, seen through one of the interfaces it implements.
template <class Interface, class Implementation>
std::shared_ptr<Interface> share(const std::shared_ptr<OutsideServices>& owner, Implementation& part) {
    // This is shared_ptr's aliasing constructor: the result points at the part but counts
    // references on the owner, so holding any one interface keeps every service alive.
    return std::shared_ptr<Interface>(owner, &part);
}

}  // namespace

OutsideServices::Settings OutsideServices::settingsFrom(const Options& options, const std::filesystem::path& dataDir) {
    Settings s;
    s.admob = adConfig(options.admobLatency, options.admobFill, options.seed, options);
    // The seeds differ by one so that the two networks are not given the same one: 7 on the
    // command line gives 7 and 8.
    s.max = adConfig(options.maxLatency, options.maxFill, options.seed + 1, options);
    s.remoteConfig.url = options.remoteConfigUrl;
    s.remoteConfig.seed = options.seed;
    s.platform.openLinksOnDesktop = !options.headless;
    s.networkReachable = options.networkReachable;
    s.dataDir = dataDir;
    return s;
}

OutsideServices::OutsideServices(eng::DispatchQueue& queue, const Settings& settings)
    : sink_(settings.dataDir / kAnalyticsFileName),
      platform_(settings.platform),
      javaBridge_(settings.javaBridge),
      firebaseApp_(queue, sink_),
      firebaseAnalytics_(sink_),
      gameAnalytics_(sink_),
      remoteConfig_(queue, settings.remoteConfig),
      mobileAds_(queue, settings.admob),
      maxSdk_(queue, settings.max) {
    // With an error_code the call does not throw, so a directory that cannot be made is logged and
    // start-up goes on. A directory that already exists is no error.
    std::error_code error;
    std::filesystem::create_directories(settings.dataDir, error);
    if (error)
        eng::Log::error("SERVICES: cannot make the data directory {}: {}; analytics will not be written",
                        settings.dataDir.string(), error.message());
    platform_.network().setOverride(settings.networkReachable);
}

OutsideServices& OutsideServices::install(eng::Engine& engine, const Settings& settings) {
    if (OutsideServices* installed = engine.service<OutsideServices>()) {
        eng::Log::error("SERVICES: the outside services are installed already; keeping the first ones");
        return *installed;
    }
    auto owner = std::make_shared<OutsideServices>(engine.dispatch(), settings);
    engine.setService<OutsideServices>(owner);
    engine.setService(share<gma::MobileAds>(owner, owner->mobileAds_));
    engine.setService(share<applovin::MaxSdk>(owner, owner->maxSdk_));
    engine.setService(share<firebase::FirebaseApp>(owner, owner->firebaseApp_));
    engine.setService(share<firebase::FirebaseAnalytics>(owner, owner->firebaseAnalytics_));
    engine.setService(share<gameanalytics::GameAnalytics>(owner, owner->gameAnalytics_));
    engine.setService(share<remoteconfig::RemoteConfigService>(owner, owner->remoteConfig_));
    engine.setService(share<eng::JavaBridge>(owner, owner->javaBridge_));
    engine.setService(share<eng::PlatformServices>(owner, owner->platform_));

    // Both systems get a plain reference or pointers into the owner and do not keep it alive; the
    // services registered above do.
    engine.addSystem<OutsideServicesSystem>(engine, *owner);
    engine.addSystem<AdOverlay>(engine, std::vector<adsdk::AdDisplay*>{&owner->mobileAds_, &owner->maxSdk_});

    const std::string& url = settings.remoteConfig.url;
    // networkReachable has three states, so the optional is tested before its value: unset reads
    // as probed, and a set false as forced off.
    eng::Log::debug("SERVICES: analytics to {}; remote configuration from {}; network {}",
                    owner->analyticsFile().string(), url.empty() ? "nowhere (defaults)" : url,
                    settings.networkReachable ? (*settings.networkReachable ? "forced on" : "forced off") : "probed");
    return *owner;
}

// Both networks get the same clock reading within a frame.
void OutsideServices::update(double realNow) {
    mobileAds_.update(realNow);
    maxSdk_.update(realNow);
}

void OutsideServicesSystem::beginFrame() { services_.update(engine_.time().realtimeSinceStartup()); }

}  // namespace app
