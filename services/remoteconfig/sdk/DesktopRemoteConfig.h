#pragma once
// The remote configuration service on the desktop. The configuration is a
// JSON object fetched over HTTP from the configured address (a setting or
// --remote-config URL), with a timeout, on a worker thread. No address, no
// network, an HTTP error, a timeout, a body over 1 MiB, one nested too deep
// or one that is not a JSON object complete the fetch with an empty
// configuration (one error line says why), so every read returns its
// default. The services platform start-up and the anonymous sign-in are
// local: sign-in needs the platform started and gives a random player id.
// Completions and the fetch-completed event run on the main thread, through
// the dispatch queue.
#include "engine/core/DispatchQueue.h"
#include "services/remoteconfig/sdk/HttpConfigFetcher.h"
#include "services/remoteconfig/sdk/RemoteConfigService.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace remoteconfig {

struct DesktopRemoteConfigSettings {
    std::string url;                  // where the configuration is; empty: none configured
    double timeoutSeconds = 5.0;      // connection, read and write timeout of a fetch
    double probeTimeoutSeconds = 1.0; // of the internet probe
    std::uint32_t seed = 1;           // for the anonymous player id
};

class DesktopRemoteConfig final : public RemoteConfigService {
public:
    DesktopRemoteConfig(eng::DispatchQueue& queue, DesktopRemoteConfigSettings settings);
    ~DesktopRemoteConfig() override;  // cuts off fetches under way; their results are dropped
    DesktopRemoteConfig(const DesktopRemoteConfig&) = delete;
    DesktopRemoteConfig& operator=(const DesktopRemoteConfig&) = delete;

    void InitializeAsync(Completion done) override;
    bool IsSignedIn() const override { return signedIn_; }
    void SignInAnonymouslyAsync(Completion done) override;
    bool CheckForInternetConnection() override;
    void FetchConfigs(const UserAttributes& userAttributes, const AppAttributes& appAttributes) override;

    const std::string& playerId() const { return playerId_; }  // empty until signed in

    // Waits for the fetches under way (each ends within its timeout), so
    // their results reach the next drain. Headless runs call it before every
    // frame: their game time runs hundreds of times faster than the network,
    // and a result arriving whenever the machine lets it would make two runs
    // of one seed differ.
    void awaitFetches();

private:
    void post(std::function<void()> task);
    void complete(FetchResult result);
    std::string newPlayerId();

    eng::DispatchQueue& queue_;
    HttpConfigFetcher fetcher_;
    std::mt19937 random_;
    bool initialized_ = false;
    bool signedIn_ = false;
    std::string playerId_;
    std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex workersMutex_;
    std::vector<Worker> workers_;
};

}  // namespace remoteconfig
