/*
 * Records each service call by name and answers with results the test has set. Start-up and
 * sign-in complete by themselves at the next drain, while a fetch only raises a counter and waits
 * for completeFetch or failFetch to post its outcome.
 */
#include "services/remoteconfig/sdk/FakeRemoteConfig.h"

namespace remoteconfig {

void FakeRemoteConfig::post(std::function<void()> task) {
    queue_.post([alive = std::weak_ptr<const bool>(alive_), task = std::move(task)] {
        if (alive.lock()) task();
    });
}

void FakeRemoteConfig::InitializeAsync(Completion done) {
    calls_.push_back("InitializeAsync");
    // The error is copied at the call, so changing it later does not affect a completion already
    // queued. An empty error means success.
    post([done, error = initializeError_] {
        if (done) done(AsyncResult{error.empty(), error});
    });
}

void FakeRemoteConfig::SignInAnonymouslyAsync(Completion done) {
    calls_.push_back("SignInAnonymouslyAsync");
    post([this, done, error = signInError_] {
        // A failed sign-in leaves signedIn_ as it was.
        if (error.empty()) signedIn_ = true;
        if (done) done(AsyncResult{error.empty(), error});
    });
}

bool FakeRemoteConfig::CheckForInternetConnection() {
    calls_.push_back("CheckForInternetConnection");
    return online_;
}

void FakeRemoteConfig::FetchConfigs(const UserAttributes&, const AppAttributes&) {
    calls_.push_back("FetchConfigs");
    ++pendingFetches_;
}

// Settles one fetch per call, so two FetchConfigs calls need two completions.
bool FakeRemoteConfig::completeFetch(nlohmann::json config) {
    if (pendingFetches_ == 0) return false;
    --pendingFetches_;
    post([this, config = std::make_shared<AppConfig>(AppConfig::fromJson(config))] {
        setAppConfig(std::move(*config));
        FetchCompleted.invoke(ConfigResponse{ConfigOrigin::Remote, ConfigRequestStatus::Success, {}});
    });
    return true;
}

bool FakeRemoteConfig::failFetch(const std::string& error) {
    if (pendingFetches_ == 0) return false;
    --pendingFetches_;
    post([this, error] {
        // A failure also clears the values of an earlier fetch.
        setAppConfig(AppConfig());
        FetchCompleted.invoke(ConfigResponse{ConfigOrigin::Default, ConfigRequestStatus::Failed, error});
    });
    return true;
}

}  // namespace remoteconfig
