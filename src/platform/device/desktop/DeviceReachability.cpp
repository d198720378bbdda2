// A desktop's network reachability: an interface other than loopback is up and running with
// an IPv4 or IPv6 address.

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include "platform/device/Device.hpp"

namespace engine {

bool Device::systemReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool reachable = false;
    for (ifaddrs* a = list; a != nullptr && !reachable; a = a->ifa_next) {
        if (a->ifa_addr == nullptr) continue;
        const int family = a->ifa_addr->sa_family;
        const bool up = (a->ifa_flags & IFF_UP) != 0 && (a->ifa_flags & IFF_RUNNING) != 0;
        const bool loopback = (a->ifa_flags & IFF_LOOPBACK) != 0;
        reachable = up && !loopback && (family == AF_INET || family == AF_INET6);
    }
    freeifaddrs(list);
    return reachable;
}

}  // namespace engine
