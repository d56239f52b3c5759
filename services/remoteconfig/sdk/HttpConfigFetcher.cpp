/*
 * Turns one configured address into a flat set of configuration values, or into an error text
 * saying why there are none. The address is parsed once, at construction; fetch() then gets the
 * HTTP module's factory, makes a request and hands the body to the parser, while probe() resolves
 * the host and tries plain TCP connections without the module. The mutex guards the stop flag and
 * the set of requests under way, through which stop() reaches a fetch blocked on another thread.
 */
#include "services/remoteconfig/sdk/HttpConfigFetcher.h"

#include "services/remoteconfig/sdk/ConfigBodyParser.h"
#include "services/remoteconfig/sdk/HttpRequest.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/platform/SharedLibrary.h"

namespace remoteconfig {

namespace {

// The HTTP module's factory, the module opened on the first call and kept
// for the process; null with the reason when it cannot be had.
HttpRequestFactory httpModule(std::string& error) {
    struct Loaded {
        HttpRequestFactory factory = nullptr;
        std::string error;
    };
    // Never destroyed: a fetch on a worker thread may outlast static destruction.
    // Beside the program first; else by name, as the loader searches (a test
    // program's RUNPATH, LD_LIBRARY_PATH).
    static const Loaded* const loaded = [] {
        auto* l = new Loaded;
        std::string besideError;
        const std::string beside = eng::SharedLibrary::besideProgram(kHttpModuleFromProgram);
        auto library = beside.empty() ? std::nullopt : eng::SharedLibrary::open(beside, &besideError);
        if (!library) library = eng::SharedLibrary::open(kHttpModule, &l->error);
        // When both attempts fail, the two reasons are joined, so the message covers the path
        // beside the program as well as the search by name.
        if (!library && !besideError.empty()) l->error = besideError + "; " + l->error;
        // The local library handle ends with this lambda while the factory pointer lives on, so
        // the module has to stay loaded.
        if (library && library->resolve(l->factory, kHttpRequestFactory, &l->error)) library->keepForProcess();
        return l;
    }();
    // The static is set up once, so a failed load is remembered too: later calls report the same
    // reason without trying again.
    if (!loaded->factory) error = loaded->error;
    return loaded->factory;
}

// Connects without blocking past the timeout; true when the connection opened.
bool connectWithin(const addrinfo& info, int timeoutMs) {
    // Non-blocking, so that connect() returns at once with EINPROGRESS and the waiting is left to
    // poll(), which takes a timeout.
    const int fd = ::socket(info.ai_family, info.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, info.ai_protocol);
    if (fd < 0) return false;
    bool open = ::connect(fd, info.ai_addr, info.ai_addrlen) == 0;
    if (!open && errno == EINPROGRESS) {
        pollfd waiting{fd, POLLOUT, 0};
        if (::poll(&waiting, 1, timeoutMs) == 1) {
            // A socket also becomes writable when its connection was refused; SO_ERROR tells the
            // two apart.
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
    // 0, a negative number or NaN gives the fallback, and 7200 is cut to 3600. The cap also keeps
    // the later conversion to milliseconds well within an int.
    return std::isfinite(seconds) && seconds > 0 ? std::min(seconds, 3600.0) : fallback;
}

}  // namespace

std::optional<HttpAddress> HttpAddress::parse(const std::string& url) {
    HttpAddress address;
    std::size_t at = 0;
    if (url.starts_with("https://")) {
        address.scheme = "https";
        at = 8;
    } else if (url.starts_with("http://")) {
        address.scheme = "http";
        at = 7;
    } else {
        return std::nullopt;
    }
    auto hostChar = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-';
    };
    const std::size_t hostStart = at;
    while (at < url.size() && hostChar(url[at])) ++at;
    if (at == hostStart) return std::nullopt;
    address.host = url.substr(hostStart, at - hostStart);

    address.port = address.scheme == "https" ? 443 : 80;
    if (at < url.size() && url[at] == ':') {
        const std::size_t portStart = ++at;
        int port = 0;
        // Stopping after five digits keeps the number at 99999 or less, so it cannot overflow.
        // "70000" fails the range check; "123456" is read as 12345, and the left-over "6" is then
        // refused because it is not a "/".
        while (at < url.size() && url[at] >= '0' && url[at] <= '9' && at - portStart < 5)
            port = port * 10 + (url[at++] - '0');
        if (at == portStart || port < 1 || port > 65535) return std::nullopt;
        address.port = port;
    }
    if (at < url.size()) {
        if (url[at] != '/') return std::nullopt;
        for (std::size_t i = at; i < url.size(); ++i) {
            const char c = url[i];
            if (c == '#' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f')
                return std::nullopt;
        }
        address.path = url.substr(at);
    }
    return address;
}

std::string HttpAddress::forLog(const std::string& url) {
    constexpr std::size_t kShown = 120;
    if (url.size() <= kShown) return url;
    return url.substr(0, kShown) + "... (" + std::to_string(url.size()) + " characters)";
}

// address_ is parsed from the member url_, as the parameter has been moved from by then. This
// relies on url_ being declared before address_.
HttpConfigFetcher::HttpConfigFetcher(std::string url, double timeoutSeconds, double probeTimeoutSeconds)
    : url_(std::move(url)),
      address_(HttpAddress::parse(url_)),
      timeoutSeconds_(sane(timeoutSeconds, 5.0)),
      probeTimeoutSeconds_(sane(probeTimeoutSeconds, 1.0)) {}

FetchResult HttpConfigFetcher::fetch() const {
    if (url_.empty()) return {false, {}, "no remote configuration address is set"};
    if (!address_) return {false, {}, "not an http address: " + HttpAddress::forLog(url_)};

    std::string why;
    const HttpRequestFactory factory = httpModule(why);
    if (!factory) return {false, {}, "request failed: no HTTP module (" + why + ")"};
    const std::unique_ptr<HttpRequest> request(
        factory((address_->scheme + "://" + address_->host + ":" + std::to_string(address_->port)).c_str(), timeoutSeconds_));
    if (!request) return {false, {}, "request failed: the HTTP module made no request"};
    {
        std::lock_guard lock(mutex_);
        // The flag is tested and the request registered under one lock, so a stop() on another
        // thread either finds the request in the set or is noticed here.
        if (stopped_) return {false, {}, "stopped"};
        active_.insert(request.get());
    }
    // Runs without the lock; otherwise stop() would wait for the very transfer it is meant to cut
    // off.
    HttpRequest::Answer answer = request->get(address_->path, kMaxBodyBytes);
    {
        std::lock_guard lock(mutex_);
        // Taken out before the unique_ptr deletes the request, so stop() cannot reach a deleted
        // one.
        active_.erase(request.get());
    }

    const int status = answer.status;
    // Size and status come before the general failure, because a transfer ended for either reason
    // is not ok as well and would otherwise hide its cause. Status 0 means no response arrived and
    // falls through to the transport error.
    if (answer.tooLarge) return {false, {}, "the body is larger than " + std::to_string(kMaxBodyBytes) + " bytes"};
    if (status != 0 && (status < 200 || status > 299)) return {false, {}, "HTTP status " + std::to_string(status)};
    if (!answer.ok) return {false, {}, "request failed: " + answer.error};
    ConfigBodyParser::Result parsed = ConfigBodyParser::parse(answer.body);
    if (!parsed.values) return {false, {}, parsed.error};
    return {true, std::move(*parsed.values), {}};
}

bool HttpConfigFetcher::probe() const {
    if (!address_) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(address_->host.c_str(), std::to_string(address_->port).c_str(), &hints, &found) != 0)
        return false;
    // 1.5 s becomes 1500 ms. Each resolved address gets this whole wait in turn, until one opens.
    const int timeoutMs = static_cast<int>(std::lround(probeTimeoutSeconds_ * 1000));
    bool open = false;
    for (addrinfo* info = found; info && !open; info = info->ai_next) open = connectWithin(*info, timeoutMs);
    ::freeaddrinfo(found);
    return open;
}

void HttpConfigFetcher::stop() {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    // Holding the lock keeps the requests alive during the loop, since a fetch must take it to
    // remove its own before deleting it.
    for (HttpRequest* request : active_) request->stop();
}

}  // namespace remoteconfig
