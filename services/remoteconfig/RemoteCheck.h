#pragma once
// Fetches the remote configuration once per creation, beginning on its first
// frame: when the service's probe finds the device online it starts the
// services platform and signs in anonymously (if nobody is signed in); online
// or not it then subscribes ApplyRemoteSettings and asks for one fetch. A
// start-up or sign-in that fails ends the sequence silently, so the switches
// keep their values. The completion copies eight keys into AdsHandler's
// static switches, with the defaults for absent keys; it is applied even if
// this component has gone by then, as the switches outlive every scene.
#include "engine/core/Component.h"
#include "services/remoteconfig/sdk/RemoteConfigService.h"

namespace services {

class RemoteCheck : public eng::Component {
public:
    struct userAttributes : remoteconfig::UserAttributes {};
    struct appAttributes : remoteconfig::AppAttributes {};

    void onFirstFrame() override;

    // Initialises the services platform and signs in; `done` gets whether both worked.
    static void InitializeRemoteConfigAsync(remoteconfig::RemoteConfigService& service, std::function<void(bool)> done);
    // The fetch-completed handler.
    static void ApplyRemoteSettings(const remoteconfig::RemoteConfigService& service,
                                    const remoteconfig::ConfigResponse& response);

private:
    static void subscribeAndFetch(remoteconfig::RemoteConfigService& service);
};

}  // namespace services
