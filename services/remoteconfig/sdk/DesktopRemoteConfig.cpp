/*
 * Runs fetches on worker threads and everything that changes visible state on the thread that
 * drains the dispatch queue. A fetch goes from FetchConfigs to a worker, then through complete and
 * post to the queue, where the configuration is replaced and FetchCompleted is raised. Start-up
 * and sign-in take the same queue without a worker. The sign-in flags, the player id and the
 * configuration therefore need no lock; workersMutex_ guards only the list of threads.
 */
#include "services/remoteconfig/sdk/DesktopRemoteConfig.h"

#include "engine/core/Log.h"

namespace remoteconfig {

DesktopRemoteConfig::DesktopRemoteConfig(eng::DispatchQueue& queue, DesktopRemoteConfigSettings settings)
    : queue_(queue),
      fetcher_(settings.url, settings.timeoutSeconds, settings.probeTimeoutSeconds),
      random_(settings.seed) {
    if (settings.url.empty())
        eng::Log::debug("REMOTECONFIG: no address set; fetches will give an empty configuration");
    else if (!HttpAddress::parse(settings.url))
        eng::Log::error("REMOTECONFIG: \"{}\" is not an http address; fetches will give an empty configuration",
                        HttpAddress::forLog(settings.url));
}

// Stopping the fetcher first keeps the joins from waiting out a timeout. The joins must end before
// the members go, since a worker uses fetcher_, queue_ and alive_ until it returns.
DesktopRemoteConfig::~DesktopRemoteConfig() {
    fetcher_.stop();
    std::lock_guard lock(workersMutex_);
    for (auto& worker : workers_) worker.thread.join();
    // alive_ goes after this body: results still queued then see it gone.
}

// A worker posts its result before it ends, so once the joins return the results are already in
// the queue. Joining under the lock cannot deadlock, as the workers do not take it.
void DesktopRemoteConfig::awaitFetches() {
    std::lock_guard lock(workersMutex_);
    for (auto& worker : workers_) worker.thread.join();
    workers_.clear();
}

// The lock on alive_ only tests that the object exists and is released before task runs. The
// object must therefore be destroyed on the thread that drains the queue, not on another while a
// task is running.
void DesktopRemoteConfig::post(std::function<void()> task) {
    queue_.post([alive = std::weak_ptr<const bool>(alive_), task = std::move(task)] {
        if (alive.lock()) task();
    });
}

void DesktopRemoteConfig::InitializeAsync(Completion done) {
    eng::Log::debug("REMOTECONFIG: initialising the services platform");
    post([this, done] {
        initialized_ = true;
        if (done) done(AsyncResult{true, {}});
    });
}

void DesktopRemoteConfig::SignInAnonymouslyAsync(Completion done) {
    // The start-up test is made when the task runs, not at the call, so a sign-in may be requested
    // while the start-up is still queued.
    post([this, done] {
        if (!initialized_) {
            eng::Log::error("REMOTECONFIG: anonymous sign-in before the services platform is initialised");
            if (done) done(AsyncResult{false, "The services platform is not initialised."});
            return;
        }
        // A repeated sign-in succeeds and keeps the first player id.
        if (!signedIn_) {
            playerId_ = newPlayerId();
            signedIn_ = true;
            eng::Log::debug("REMOTECONFIG: signed in anonymously as {}", playerId_);
        }
        if (done) done(AsyncResult{true, {}});
    });
}

// Gives 24 hexadecimal digits. The generator is seeded from the settings, so the same seed repeats
// the same id in runs of one build.
std::string DesktopRemoteConfig::newPlayerId() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id;
    for (int i = 0; i < 24; ++i) id += kDigits[digit(random_)];
    return id;
}

bool DesktopRemoteConfig::CheckForInternetConnection() {
    const bool online = fetcher_.probe();
    eng::Log::debug("REMOTECONFIG: internet probe: {}", online ? "online" : "offline");
    return online;
}

void DesktopRemoteConfig::FetchConfigs(const UserAttributes&, const AppAttributes&) {
    if (fetcher_.url().empty()) {
        // The result still goes through the queue, so subscribers hear of it at a drain and not
        // inside this call.
        complete(fetcher_.fetch());  // fails at once, without a thread
        return;
    }
    eng::Log::debug("REMOTECONFIG: fetching the configuration from {}", HttpAddress::forLog(fetcher_.url()));
    std::lock_guard lock(workersMutex_);
    // Finished workers are joined here, so a long run does not collect threads.
    std::erase_if(workers_, [](Worker& worker) {
        // Only workers that have set their flag are joined, so a new fetch does not wait for one
        // still under way.
        if (!worker.done->load()) return false;
        worker.thread.join();
        return true;
    });
    // The flag is shared rather than a plain member because the list moves its entries when it
    // grows or is pruned, while the thread keeps using its own copy.
    auto done = std::make_shared<std::atomic<bool>>(false);
    workers_.push_back({std::thread([this, done] {
                            // Nothing may leave this thread: an escaped exception would end the game.
                            FetchResult result;
                            try {
                                result = fetcher_.fetch();
                            } catch (const std::exception& e) {
                                result = {false, {}, std::string("the fetch failed: ") + e.what()};
                            } catch (...) {
                                result = {false, {}, "the fetch failed"};
                            }
                            try {
                                complete(std::move(result));
                            } catch (...) {
                                // Out of memory while handing over: the fetch is lost, the defaults stay.
                            }
                            // Set last, after the hand-over and on failure too, so that the join
                            // which follows it has almost nothing left to wait for.
                            done->store(true);
                        }),
                        done});
}

// The shared pointer makes the task copyable, as std::function requires, and lets copies of it
// share one map.
void DesktopRemoteConfig::complete(FetchResult result) {
    // Any thread: the configuration changes and the event runs at the next
    // drain. Only the flat map travels, moved, never a JSON tree.
    post([this, result = std::make_shared<FetchResult>(std::move(result))] {
        ConfigResponse response;
        if (result->ok) {
            response = {ConfigOrigin::Remote, ConfigRequestStatus::Success, {}};
            eng::Log::debug("REMOTECONFIG: fetched {} keys", result->config.size());
        } else {
            response = {ConfigOrigin::Default, ConfigRequestStatus::Failed, result->error};
            eng::Log::error("REMOTECONFIG: fetch failed ({}); using an empty configuration", result->error);
        }
        // The configuration is replaced before the event is raised, because handlers read the new
        // values from the service.
        setAppConfig(AppConfig(std::move(result->config)));
        FetchCompleted.invoke(response);
    });
}

}  // namespace remoteconfig
