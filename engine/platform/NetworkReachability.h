#pragma once
// Network reachability: whether the device can reach a network at all
// (carrier data or a local network). The desktop probe asks the machine's
// interfaces (getifaddrs): reachable when some interface that is not the
// loopback is up and running and has an IPv4 or IPv6 address. It does not
// send any traffic. An override (tests, the --network command-line option)
// replaces the probe's answer until cleared.
#include <functional>
#include <optional>

namespace eng {

class NetworkReachability {
public:
    // The probe to ask; default: the interface probe below.
    explicit NetworkReachability(std::function<bool()> probe = {});

    bool reachable() const;
    void setOverride(std::optional<bool> value) { override_ = value; }
    std::optional<bool> override() const { return override_; }

    // The machine's answer, from its interfaces.
    static bool probeInterfaces();

private:
    std::function<bool()> probe_;
    std::optional<bool> override_;
};

}  // namespace eng
