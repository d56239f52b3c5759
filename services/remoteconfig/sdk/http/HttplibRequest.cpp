/*
 * Carries out a GET with cpp-httplib and reports the outcome as a plain Answer, so that no library
 * type reaches the caller. The exported factory builds the request from an origin and a timeout;
 * in get(), one callback judges the status and declared size, and another gathers the body. Either
 * callback cancels the transfer by returning false, which leaves the answer not ok.
 */
#include "services/remoteconfig/sdk/http/HttplibRequest.h"

#include <ctime>
#include <exception>

namespace remoteconfig {

HttplibRequest::HttplibRequest(const std::string& origin, double timeoutSeconds) : client_(origin) {
    // Split into whole seconds and microseconds: 2.5 becomes 2 and 500000.
    const auto sec = static_cast<time_t>(timeoutSeconds);
    const auto usec = static_cast<time_t>((timeoutSeconds - static_cast<double>(sec)) * 1e6);
    client_.set_connection_timeout(sec, usec);
    client_.set_read_timeout(sec, usec);
    client_.set_write_timeout(sec, usec);
}

HttpRequest::Answer HttplibRequest::get(const std::string& path, std::size_t maxBodyBytes) {
    // The body is read into a buffer that stops at the cap: an endless or
    // huge answer costs at most maxBodyBytes of memory.
    Answer answer;
    auto onResponse = [&](const httplib::Response& response) {
        answer.status = response.status;
        if (answer.status < 200 || answer.status > 299) return false;
        const auto length = response.get_header_value("Content-Length");
        // Nineteen digits still fit in 64 bits, so stoull cannot throw. A missing, longer or
        // non-numeric length is left to the count in onContent.
        if (!length.empty() && length.size() <= 19 && length.find_first_not_of("0123456789") == std::string::npos &&
            std::stoull(length) > maxBodyBytes) {
            answer.tooLarge = true;
            return false;
        }
        return true;
    };
    auto onContent = [&](const char* data, std::size_t length) {
        // Tested before appending, so a body of exactly maxBodyBytes passes.
        if (answer.body.size() + length > maxBodyBytes) {
            answer.tooLarge = true;
            return false;
        }
        answer.body.append(data, length);
        return true;
    };
    auto response = client_.Get(path.c_str(), onResponse, onContent);
    answer.ok = static_cast<bool>(response);
    if (!answer.ok) answer.error = httplib::to_string(response.error());
    return answer;
}

}  // namespace remoteconfig

// The module's one entry point; nothing may escape it as an exception.
extern "C" __attribute__((visibility("default"))) remoteconfig::HttpRequest* skyrace_http_request(const char* origin,
                                                                                                  double timeoutSeconds) {
    try {
        return new remoteconfig::HttplibRequest(origin ? origin : "", timeoutSeconds);
    } catch (const std::exception&) {
        return nullptr;
    }
}
