#pragma once
// A real HTTP server on 127.0.0.1 for the remote configuration tests, on a
// free port, serving in its own thread and stopped at the end of the test.
// Its routes are fixed when it is made. Two more are built in: "/slow"
// answers only when the server is being stopped (or after 10 s), to run past
// a client's timeout; "/once" serves a good configuration once, then HTTP 500;
// "/endless" streams a body that never ends (until the client hangs up).
#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

namespace sdktest {

struct Route {
    int status;
    std::string body;
};

class LoopbackServer {
public:
    explicit LoopbackServer(const std::map<std::string, Route>& routes) {
        for (const auto& [path, route] : routes)
            server_.Get(path, [route](const httplib::Request&, httplib::Response& res) {
                res.status = route.status;
                res.set_content(route.body, "application/json");
            });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            released_.wait_for(lock, std::chrono::seconds(10), [this] { return releasing_.load(); });
            res.set_content("{\"EnableAllAds\": false}", "application/json");
        });
        server_.Get("/once", [this](const httplib::Request&, httplib::Response& res) {
            if (onceServed_.exchange(true)) {
                res.status = 500;
                return;
            }
            res.set_content("{\"EnableAllAds\": false}", "application/json");
        });
        server_.Get("/endless", [this](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/json", [this](std::size_t, httplib::DataSink& sink) {
                static const std::string chunk = "{\"k\": \"" + std::string(64 * 1024, 'x');
                if (releasing_.load()) return false;
                return sink.write(chunk.data(), chunk.size());
            });
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        {
            std::lock_guard lock(mutex_);
            releasing_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::atomic<bool> releasing_ = false;
    std::atomic<bool> onceServed_ = false;
};

// A loopback port with nothing listening on it: bound by the system's choice, then closed.
inline int closedLoopbackPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

}  // namespace sdktest
