/*
 * Drives the remote configuration from the first frame to the ad switches. Online, the path is
 * start-up, then sign-in, then subscribeAndFetch, each step begun from the completion of the one
 * before; offline it goes straight to subscribeAndFetch. The steps are static and capture the
 * service rather than the component, so they can finish after the component is gone.
 */
#include "services/remoteconfig/RemoteCheck.h"

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "services/ads/AdsHandler.h"

namespace services {

void RemoteCheck::onFirstFrame() {
    auto* service = engine().service<remoteconfig::RemoteConfigService>();
    if (!service) return;
    // Offline the fetch is still asked for, as even a failed one raises FetchCompleted, and that
    // is what applies the defaults.
    if (!service->CheckForInternetConnection()) {
        subscribeAndFetch(*service);
        return;
    }
    InitializeRemoteConfigAsync(*service, [service](bool ok) {
        if (ok) subscribeAndFetch(*service);
    });
}

void RemoteCheck::InitializeRemoteConfigAsync(remoteconfig::RemoteConfigService& service,
                                              std::function<void(bool)> done) {
    // The service lives in the engine's services slot, longer than any scene,
    // so the continuations may keep a pointer to it.
    remoteconfig::RemoteConfigService* rc = &service;
    rc->InitializeAsync([rc, done](const remoteconfig::AsyncResult& started) {
        if (!started.ok) {
            done(false);
            return;
        }
        // A player who is already signed in skips the second asynchronous step.
        if (rc->IsSignedIn()) {
            done(true);
            return;
        }
        rc->SignInAnonymouslyAsync([done](const remoteconfig::AsyncResult& signedIn) { done(signedIn.ok); });
    });
}

// The handler needs its own subscription id, which exists only after subscribe returns, so both
// share an int that is filled in afterwards. Subscribing comes before FetchConfigs so that the
// completion cannot be missed.
void RemoteCheck::subscribeAndFetch(remoteconfig::RemoteConfigService& service) {
    remoteconfig::RemoteConfigService* rc = &service;
    // One completion per fetch: the handler takes itself away once it has run.
    auto id = std::make_shared<int>(0);
    *id = rc->FetchCompleted.subscribe([rc, id](const remoteconfig::ConfigResponse& response) {
        ApplyRemoteSettings(*rc, response);
        rc->FetchCompleted.unsubscribe(*id);
    });
    rc->FetchConfigs(userAttributes{}, appAttributes{});
}

void RemoteCheck::ApplyRemoteSettings(const remoteconfig::RemoteConfigService& service,
                                      const remoteconfig::ConfigResponse&) {
    eng::Log::debug(std::string(" ---- InitializeRemoteConfigAsync: ") + (service.IsSignedIn() ? "True" : "False"));
    const remoteconfig::AppConfig& config = service.appConfig();
    // The defaults also cover values of the wrong type: a fetched "EnableAllAds" of 0 or "false"
    // is not a boolean and reads as true.
    AdsHandler::EnableAllAds = config.GetBool("EnableAllAds", true);
    AdsHandler::CanAppOpen = config.GetBool("AppOpen", true);
    AdsHandler::AdsPriority_Reward = config.GetInt("AdsPriority_Reward", 1);
    AdsHandler::AdsPriority_Interstitial = config.GetInt("AdsPriority_Interstitial", 1);
    AdsHandler::AdsPriority_MREC = config.GetInt("AdsPriority_MREC", 1);
    AdsHandler::AdsPriority_Banner = config.GetInt("AdsPriority_Banner", 1);
    AdsHandler::Collapsible_Banner = config.GetBool("Collapsible_Banner", false);
    AdsHandler::EnableTestIDS = config.GetBool("EnableTestIDS", false);
}

}  // namespace services
