#pragma once
// Fetches the remote configuration over HTTP: one GET of the
// configured address, with a timeout, whose body must be a JSON object of at
// most kMaxBodyBytes (reading stops there). The result is only the flat map
// of the object's scalar members (ConfigBodyParser). Also probes whether the
// address's host accepts a connection. Both block, so the desktop service
// fetches on a worker thread; stop() cuts off fetches under way so a
// shutdown need not wait for their timeouts. Thread-safe; nothing throws.
//
// The GET is made by the HTTP module (HttpRequest.h), opened at the first
// fetch that gets as far as the network; a module that cannot be opened
// makes every fetch fail as an unreachable server does, saying why.
#include "services/remoteconfig/sdk/AppConfig.h"

#include <cstddef>

#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace remoteconfig {

class HttpRequest;

struct HttpAddress {
    std::string scheme;  // "http" or "https"
    std::string host;
    int port = 80;
    std::string path = "/";

    // "http[s]://host[:port][/path]" (host: letters, digits, "." and "-";
    // path: no white space and no "#"); nullopt for anything else. One pass
    // over the text, so any length is safe.
    static std::optional<HttpAddress> parse(const std::string& url);

    // The address as a log line shows it: cut after 120 characters, with its length.
    static std::string forLog(const std::string& url);
};

struct FetchResult {
    bool ok = false;
    ConfigValues config;  // the fetched object's scalar members; empty on failure
    std::string error;
};

class HttpConfigFetcher {
public:
    static constexpr std::size_t kMaxBodyBytes = 1024 * 1024;

    // Timeouts that are not positive finite numbers become 5 s and 1 s.
    HttpConfigFetcher(std::string url, double timeoutSeconds, double probeTimeoutSeconds);

    const std::string& url() const { return url_; }

    FetchResult fetch() const;
    bool probe() const;  // a TCP connection to the host opens within the probe timeout
    void stop();         // fetches under way fail at once; later ones fail without trying

private:
    std::string url_;
    std::optional<HttpAddress> address_;
    double timeoutSeconds_;
    double probeTimeoutSeconds_;
    mutable std::mutex mutex_;
    mutable std::set<HttpRequest*> active_;
    bool stopped_ = false;
};

}  // namespace remoteconfig
