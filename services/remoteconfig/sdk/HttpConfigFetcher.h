#pragma once
// Fetches the remote configuration over HTTP (cpp-httplib): one GET of the
// configured address, with a timeout, whose body must be a JSON object. Also
// probes whether the address's host accepts a connection. Both block, so the
// desktop service fetches on a worker thread; stop() cuts off fetches under
// way so a shutdown need not wait for their timeouts. Thread-safe.
#include <nlohmann/json.hpp>

#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace httplib {
class Client;
}

namespace remoteconfig {

struct HttpAddress {
    std::string scheme;  // "http" or "https"
    std::string host;
    int port = 80;
    std::string path = "/";

    // "http://host[:port][/path]"; nullopt for anything else.
    static std::optional<HttpAddress> parse(const std::string& url);
};

struct FetchResult {
    bool ok = false;
    nlohmann::json config = nlohmann::json::object();  // the fetched object; empty on failure
    std::string error;
};

class HttpConfigFetcher {
public:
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
    mutable std::set<httplib::Client*> active_;
    bool stopped_ = false;
};

}  // namespace remoteconfig
