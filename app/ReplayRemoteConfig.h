#pragma once
// The remote configuration as a recorded run saw it. Recording, it passes
// every call to the real service and keeps what came back that the run
// depends on: each internet probe's answer, and each fetch's response and
// configuration with the frame it completed in. Replaying, it asks nothing
// of the network: probes answer as recorded, and each fetch completes with
// its recorded configuration in the frame it completed in then (deliver(),
// called before each step, posts it to the dispatch queue the step drains).
// Start-up and sign-in are local and pass through in both modes.
#include <cstddef>
#include <memory>

#include "app/ReplayFile.h"
#include "services/remoteconfig/sdk/RemoteConfigService.h"

namespace eng {
class DispatchQueue;
}

namespace app {

class ReplayRemoteConfig final : public remoteconfig::RemoteConfigService {
public:
    // Recording into `file` (the frame is its current last frame).
    ReplayRemoteConfig(remoteconfig::RemoteConfigService& inner, ReplayFile& file);
    // Replaying `file`.
    ReplayRemoteConfig(remoteconfig::RemoteConfigService& inner, const ReplayFile& file, eng::DispatchQueue& queue);

    void InitializeAsync(remoteconfig::Completion done) override { inner_.InitializeAsync(std::move(done)); }
    bool IsSignedIn() const override { return inner_.IsSignedIn(); }
    void SignInAnonymouslyAsync(remoteconfig::Completion done) override { inner_.SignInAnonymouslyAsync(std::move(done)); }
    bool CheckForInternetConnection() override;
    void FetchConfigs(const remoteconfig::UserAttributes& user, const remoteconfig::AppAttributes& app) override;

    // Replaying: posts the fetches that completed in `frame` or before and were asked for.
    void deliver(std::size_t frame);
    // The recorder or player is going away: from now on every call goes to the real service.
    void stop();

private:
    void completed(const remoteconfig::ConfigResponse& response);

    remoteconfig::RemoteConfigService& inner_;
    ReplayFile* record_ = nullptr;
    const ReplayFile* replay_ = nullptr;
    eng::DispatchQueue* queue_ = nullptr;
    std::size_t nextProbe_ = 0;
    std::size_t nextFetch_ = 0;
    int fetchesAsked_ = 0;
    bool stopped_ = false;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace app
