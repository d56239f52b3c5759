#pragma once
// A scriptable remote configuration service for tests: the probe answers as
// set, start-up and sign-in succeed or fail as set, and a fetch waits until
// the test completes it with a configuration or fails it. Completions and
// the event still go through the dispatch queue.
#include "engine/core/DispatchQueue.h"
#include "services/remoteconfig/sdk/RemoteConfigService.h"

#include <memory>
#include <string>
#include <vector>

namespace remoteconfig {

class FakeRemoteConfig final : public RemoteConfigService {
public:
    explicit FakeRemoteConfig(eng::DispatchQueue& queue) : queue_(queue) {}

    void InitializeAsync(Completion done) override;
    bool IsSignedIn() const override { return signedIn_; }
    void SignInAnonymouslyAsync(Completion done) override;
    bool CheckForInternetConnection() override;
    void FetchConfigs(const UserAttributes& userAttributes, const AppAttributes& appAttributes) override;

    void setOnline(bool online) { online_ = online; }
    void failInitialize(std::string error) { initializeError_ = std::move(error); }
    void failSignIn(std::string error) { signInError_ = std::move(error); }

    // "CheckForInternetConnection", "InitializeAsync", "SignInAnonymouslyAsync", "FetchConfigs".
    const std::vector<std::string>& calls() const { return calls_; }
    int pendingFetches() const { return pendingFetches_; }
    // Completes the oldest pending fetch; false when none is pending.
    bool completeFetch(nlohmann::json config);
    bool failFetch(const std::string& error);

private:
    void post(std::function<void()> task);

    eng::DispatchQueue& queue_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    std::vector<std::string> calls_;
    bool online_ = true;
    bool signedIn_ = false;
    std::string initializeError_;
    std::string signInError_;
    int pendingFetches_ = 0;
};

}  // namespace remoteconfig
