#pragma once
// Network reachability: whether the device can reach a network at all
// (carrier data or a local network). The desktop probe asks the machine's
// interfaces (getifaddrs): reachable when some interface that is not the
// loopback is up and running and has an IPv4 or IPv6 address. It does not
// send any traffic. An override (tests, the --network command-line option)
// replaces the probe's answer until cleared.
//
// The answer is asked for every frame (the offline panel), and an interface
// dump is a netlink round trip costing more than a whole game frame, so the
// probe's answer is kept for a second of real time: a dropped connection
// shows within that second.
#include <functional>
#include <optional>

namespace eng {

class NetworkReachability {
public:
    static constexpr double kProbeInterval = 1.0;  // seconds an answer is kept

    // The probe to ask (default: the interface probe below) and the clock, in
    // seconds, that ages its answer (default: the steady clock).
    explicit NetworkReachability(std::function<bool()> probe = {}, std::function<double()> clock = {});

    bool reachable() const;
    void setOverride(std::optional<bool> value) { override_ = value; }
    std::optional<bool> override() const { return override_; }

    // The machine's answer, from its interfaces.
    static bool probeInterfaces();

private:
    std::function<bool()> probe_;
    std::function<double()> clock_;
    std::optional<bool> override_;
    mutable std::optional<bool> answer_;  // the probe's last answer
    mutable double askedAt_ = 0.0;
};

}  // namespace eng
