#pragma once
// One HTTP GET as the HTTP module makes it. The module (libskyrace_http.so,
// built from services/remoteconfig/sdk/http/) holds everything that needs
// cpp-httplib, so the program loads that library and its TLS and compression
// stack only when it fetches, not at every start. The module and the program
// are built together from this tree, so the interface may be C++; only the
// factory, looked up by name, is a C symbol:
//   extern "C" HttpRequest* skyrace_http_request(const char* origin, double timeoutSeconds);
// `origin` is "scheme://host:port"; the timeout applies to connecting,
// reading and writing alike. The caller deletes the request.
#include <cstddef>
#include <string>

namespace remoteconfig {

class HttpRequest {
public:
    struct Answer {
        bool ok = false;        // a whole response came
        int status = 0;         // the response's status; 0 when none arrived
        bool tooLarge = false;  // the body (declared or read) passed the cap; reading stopped
        std::string body;       // only for a 2xx status
        std::string error;      // why no whole response came
    };

    virtual ~HttpRequest() = default;
    // GETs `path`, keeping at most `maxBodyBytes` of body; a status outside
    // 2xx ends the transfer before its body. Blocks up to the timeout.
    virtual Answer get(const std::string& path, std::size_t maxBodyBytes) = 0;
    // From another thread: a get() under way ends at once and fails.
    virtual void stop() = 0;
};

using HttpRequestFactory = HttpRequest* (*)(const char* origin, double timeoutSeconds);
inline constexpr const char* kHttpModule = "libskyrace_http.so";
// Where the module sits from the program's folder, in the build folder
// (build/app, build/lib/skyrace) as installed (/usr/games, /usr/lib/skyrace).
inline constexpr const char* kHttpModuleFromProgram = "../lib/skyrace/libskyrace_http.so";
inline constexpr const char* kHttpRequestFactory = "skyrace_http_request";

}  // namespace remoteconfig
