/*
 * Stands between the game and the remote configuration service in one of two modes, fixed by which
 * constructor ran: exactly one of record_ and replay_ is set. Recording, calls go through to the
 * inner service and its answers are logged on the way back. Replaying, FetchConfigs only counts
 * the request, and deliver() later pairs it with the next recorded fetch. In both modes listeners
 * hear of a completion through this object's own FetchCompleted.
 */
#include "app/ReplayRemoteConfig.h"

#include <nlohmann/json.hpp>

#include "engine/core/DispatchQueue.h"

namespace app {

namespace {
// The recorder appends a frame's length before its step, so during a step the last index is the
// running frame: three lengths mean frame 2.
std::uint32_t currentFrame(const ReplayFile& f) {
    return f.frameSeconds.empty() ? 0u : static_cast<std::uint32_t>(f.frameSeconds.size() - 1);
}

nlohmann::json toJson(const remoteconfig::ConfigValues& values) {
    nlohmann::json out = nlohmann::json::object();
    // Visiting the variant stores each value under its own type, so a number stays a number in the
    // JSON.
    for (const auto& [key, value] : values) std::visit([&](const auto& v) { out[key] = v; }, value);
    return out;
}
}  // namespace

ReplayRemoteConfig::ReplayRemoteConfig(remoteconfig::RemoteConfigService& inner, ReplayFile& file)
    : inner_(inner), record_(&file) {
    // The inner service may outlive this one; a completion after that finds nobody.
    std::weak_ptr<bool> alive = alive_;
    inner_.FetchCompleted.subscribe([this, alive](const remoteconfig::ConfigResponse& response) {
        if (alive.lock()) completed(response);
    });
}

ReplayRemoteConfig::ReplayRemoteConfig(remoteconfig::RemoteConfigService& inner, const ReplayFile& file, eng::DispatchQueue& queue)
    : inner_(inner), replay_(&file), queue_(&queue) {}

void ReplayRemoteConfig::stop() { stopped_ = true; }

bool ReplayRemoteConfig::CheckForInternetConnection() {
    if (stopped_) return inner_.CheckForInternetConnection();
    if (record_) {
        const bool online = inner_.CheckForInternetConnection();
        record_->remoteProbes.push_back(online ? 1 : 0);
        return online;
    }
    // Asked more often than recorded: the run went its own way; offline is the harmless answer.
    if (nextProbe_ >= replay_->remoteProbes.size()) return false;
    return replay_->remoteProbes[nextProbe_++] != 0;
}

void ReplayRemoteConfig::FetchConfigs(const remoteconfig::UserAttributes& user, const remoteconfig::AppAttributes& app) {
    if (record_ || stopped_) inner_.FetchConfigs(user, app);
    else ++fetchesAsked_;
}

void ReplayRemoteConfig::completed(const remoteconfig::ConfigResponse& response) {
    // Copied before listeners are called, so that a handler reading appConfig() from this object
    // finds the new values. The log entry below is made from the same copy.
    setAppConfig(inner_.appConfig());
    if (stopped_) {
        FetchCompleted.invoke(response);
        return;
    }
    ReplayRemoteFetch fetch;
    fetch.frame = currentFrame(*record_);
    fetch.origin = static_cast<std::uint8_t>(response.requestOrigin);
    fetch.status = static_cast<std::uint8_t>(response.status);
    fetch.error = response.error;
    fetch.config = toJson(appConfig().values()).dump();
    record_->remoteFetches.push_back(std::move(fetch));
    FetchCompleted.invoke(response);
}

void ReplayRemoteConfig::deliver(std::size_t frame) {
    if (!replay_ || stopped_) return;
    // A fetch goes out once it is both asked for and due. One recorded in frame 10 waits for frame
    // 10 if asked for in frame 8, and goes out in frame 12 if asked for just before that.
    while (fetchesAsked_ > 0 && nextFetch_ < replay_->remoteFetches.size() && replay_->remoteFetches[nextFetch_].frame <= frame) {
        const ReplayRemoteFetch& fetch = replay_->remoteFetches[nextFetch_++];
        --fetchesAsked_;
        std::weak_ptr<bool> alive = alive_;
        // Runs when the queue is drained, perhaps after this object is gone, hence the alive check
        // before any member is touched. The fetch is held by reference into the replayed file,
        // which has to last until then.
        queue_->post([this, alive, &fetch] {
            if (!alive.lock() || stopped_) return;
            // Exceptions are off, so unreadable text yields a value that is no object, and an
            // empty configuration takes its place.
            const nlohmann::json values = nlohmann::json::parse(fetch.config, nullptr, false);
            setAppConfig(remoteconfig::AppConfig::fromJson(values.is_object() ? values : nlohmann::json::object()));
            remoteconfig::ConfigResponse response;
            response.requestOrigin = static_cast<remoteconfig::ConfigOrigin>(fetch.origin);
            response.status = static_cast<remoteconfig::ConfigRequestStatus>(fetch.status);
            response.error = fetch.error;
            FetchCompleted.invoke(response);
        });
    }
}

}  // namespace app
