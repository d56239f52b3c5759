#pragma once
// Plain value types of the remote configuration service's shape: the
// attribute records a fetch carries, the fetch response, and the result of
// the asynchronous start-up and sign-in steps.
#include <functional>
#include <string>

namespace remoteconfig {

// The game sends empty attribute records; the service accepts them as they are.
struct UserAttributes {};
struct AppAttributes {};

enum class ConfigOrigin { Default, Cached, Remote };
enum class ConfigRequestStatus { None, Failed, Success, Pending };

struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
    ConfigRequestStatus status = ConfigRequestStatus::None;
    std::string error;  // why the fetch failed; empty on success
};

// The end of an awaited step: ok, or the error it failed with.
struct AsyncResult {
    bool ok = true;
    std::string error;
};

using Completion = std::function<void(const AsyncResult&)>;

}  // namespace remoteconfig
