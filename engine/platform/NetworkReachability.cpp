/*
 * Answers from the override if one is set, otherwise from the kept probe result, which is renewed
 * once the clock shows it is too old.
 */
#include "engine/platform/NetworkReachability.h"

#include <chrono>
#include <utility>

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace eng {

namespace {

double steadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

NetworkReachability::NetworkReachability(std::function<bool()> probe, std::function<double()> clock)
    : probe_(probe ? std::move(probe) : std::function<bool()>(&NetworkReachability::probeInterfaces)),
      clock_(clock ? std::move(clock) : std::function<double()>(&steadySeconds)) {}

bool NetworkReachability::reachable() const {
    if (override_) return *override_;
    const double now = clock_();
    // After a probe at 10.0, a call at 10.9 reuses the answer and one at 11.0 probes again. A
    // clock reading below the stamp also probes, or the old answer would last until the clock
    // caught up.
    if (!answer_ || now - askedAt_ >= kProbeInterval || now < askedAt_) {
        answer_ = probe_();
        askedAt_ = now;
    }
    return *answer_;
}

bool NetworkReachability::probeInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // getifaddrs may list an interface without an address, so test before reading the family.
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        if ((flags & IFF_LOOPBACK) || !(flags & IFF_UP) || !(flags & IFF_RUNNING)) continue;
        found = true;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace eng
