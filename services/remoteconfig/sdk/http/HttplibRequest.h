#pragma once
// The HTTP module's request (see services/remoteconfig/sdk/HttpRequest.h),
// over cpp-httplib's client. Only the module's factory is exported.
#include <httplib.h>

#include "services/remoteconfig/sdk/HttpRequest.h"

namespace remoteconfig {

class HttplibRequest final : public HttpRequest {
public:
    HttplibRequest(const std::string& origin, double timeoutSeconds);

    Answer get(const std::string& path, std::size_t maxBodyBytes) override;
    void stop() override { client_.stop(); }

private:
    httplib::Client client_;
};

}  // namespace remoteconfig
