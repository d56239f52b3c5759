#pragma once
// The shape of the remote configuration service as the game calls it: the
// services platform's start-up, the authentication's IsSignedIn and anonymous
// sign-in, the internet probe, FetchConfigs with its fetch-completed event,
// and the app configuration read with GetBool / GetInt. The game's
// composition root creates the object and hands it over. Completions and the
// event run on the main thread, when the dispatch queue is drained.
#include "services/remoteconfig/sdk/AppConfig.h"
#include "services/remoteconfig/sdk/FetchCompletedEvent.h"
#include "services/remoteconfig/sdk/RemoteConfigTypes.h"

namespace remoteconfig {

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    virtual void InitializeAsync(Completion done) = 0;
    virtual bool IsSignedIn() const = 0;
    virtual void SignInAnonymouslyAsync(Completion done) = 0;
    // Synchronous, as the service's probe is; bounded by a short timeout.
    virtual bool CheckForInternetConnection() = 0;
    // Completes with FetchCompleted; appConfig() then holds what was fetched
    // (an empty configuration when the fetch failed).
    virtual void FetchConfigs(const UserAttributes& userAttributes, const AppAttributes& appAttributes) = 0;

    FetchCompletedEvent FetchCompleted;

    const AppConfig& appConfig() const { return appConfig_; }

protected:
    void setAppConfig(AppConfig config) { appConfig_ = std::move(config); }

private:
    AppConfig appConfig_;
};

}  // namespace remoteconfig
