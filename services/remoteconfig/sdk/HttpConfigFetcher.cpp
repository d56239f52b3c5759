#include "services/remoteconfig/sdk/HttpConfigFetcher.h"

#include <httplib.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <regex>

namespace remoteconfig {

namespace {

struct Seconds {
    time_t sec;
    time_t usec;
};

Seconds split(double seconds) {
    const auto whole = static_cast<time_t>(seconds);
    return {whole, static_cast<time_t>((seconds - static_cast<double>(whole)) * 1e6)};
}

// Connects without blocking past the timeout; true when the connection opened.
bool connectWithin(const addrinfo& info, int timeoutMs) {
    const int fd = ::socket(info.ai_family, info.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, info.ai_protocol);
    if (fd < 0) return false;
    bool open = ::connect(fd, info.ai_addr, info.ai_addrlen) == 0;
    if (!open && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        if (::poll(&waiting, 1, timeoutMs) == 1) {
            int error = 0;
            socklen_t length = sizeof error;
            open = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    ::close(fd);
    return open;
}

// A timeout that is not a positive finite number falls back to `fallback`.
double sane(double seconds, double fallback) {
    return std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 3600.0) : fallback;
}

}  // namespace

std::optional<HttpAddress> HttpAddress::parse(const std::string& url) {
    static const std::regex pattern(R"(^(https?)://([A-Za-z0-9.\-]+)(?::([0-9]{1,5}))?(/[^\s#]*)?$)");
    std::smatch match;
    if (!std::regex_match(url, match, pattern)) return std::nullopt;
    HttpAddress address;
    address.scheme = match[1];
    address.host = match[2];
    address.port = match[3].matched ? std::stoi(match[3]) : (address.scheme == "https" ? 443 : 80);
    if (address.port < 1 || address.port > 65535) return std::nullopt;
    if (match[4].matched) address.path = match[4];
    return address;
}

HttpConfigFetcher::HttpConfigFetcher(std::string url, double timeoutSeconds, double probeTimeoutSeconds)
    : url_(std::move(url)),
      address_(HttpAddress::parse(url_)),
      timeoutSeconds_(sane(timeoutSeconds, 5.0)),
      probeTimeoutSeconds_(sane(probeTimeoutSeconds, 1.0)) {}

FetchResult HttpConfigFetcher::fetch() const {
    if (url_.empty()) return {false, nlohmann::json::object(), "no remote configuration address is set"};
    if (!address_) return {false, nlohmann::json::object(), "not an http address: " + url_};

    httplib::Client client(address_->scheme + "://" + address_->host + ":" + std::to_string(address_->port));
    const Seconds timeout = split(timeoutSeconds_);
    client.set_connection_timeout(timeout.sec, timeout.usec);
    client.set_read_timeout(timeout.sec, timeout.usec);
    client.set_write_timeout(timeout.sec, timeout.usec);
    {
        std::lock_guard lock(mutex_);
        if (stopped_) return {false, nlohmann::json::object(), "stopped"};
        active_.insert(&client);
    }
    auto response = client.Get(address_->path.c_str());
    {
        std::lock_guard lock(mutex_);
        active_.erase(&client);
    }

    if (!response) return {false, nlohmann::json::object(), "request failed: " + httplib::to_string(response.error())};
    if (response->status < 200 || response->status > 299)
        return {false, nlohmann::json::object(), "HTTP status " + std::to_string(response->status)};
    auto body = nlohmann::json::parse(response->body, nullptr, false);
    if (body.is_discarded()) return {false, nlohmann::json::object(), "the body is not JSON"};
    if (!body.is_object()) return {false, nlohmann::json::object(), "the body is not a JSON object"};
    return {true, std::move(body), {}};
}

bool HttpConfigFetcher::probe() const {
    if (!address_) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address_->host.c_str(), std::to_string(address_->port).c_str(), &hints, &found) != 0)
        return false;
    const int timeoutMs = static_cast<int>(std::lround(probeTimeoutSeconds_ * 1000));
    bool open = false;
    for (addrinfo* info = found; info && !open; info = info->ai_next) open = connectWithin(*info, timeoutMs);
    ::freeaddrinfo(found);
    return open;
}

void HttpConfigFetcher::stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    for (httplib::Client* client : active_) client->stop();
}

}  // namespace remoteconfig
