#include "engine/platform/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

namespace eng {

NetworkReachability::NetworkReachability(std::function<bool()> probe)
    : probe_(probe ? std::move(probe) : std::function<bool()>(&NetworkReachability::probeInterfaces)) {}

bool NetworkReachability::reachable() const {
    if (override_) return *override_;
    return probe_();
}

bool NetworkReachability::probeInterfaces() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* a = list; a && !found; a = a->ifa_next) {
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
