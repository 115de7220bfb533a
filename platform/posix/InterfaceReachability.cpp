/*
 * Answers whether the device has a network interface that could reach out, without sending
 * anything. IsReachable keeps the last answer for REFRESH_INTERVAL and otherwise lists the
 * interfaces and passes them to HasUsableInterface, which needs just one that fits.
 */
#include "platform/posix/InterfaceReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>

#include "engine/services/Log.h"

namespace platform {

namespace {

// Link-local addresses (169.254/16, fe80::/10) appear on any cable or radio that is up, with no way out.
bool IsRoutable(const sockaddr* address) {
    if (address->sa_family == AF_INET) {
        const auto* ipv4 = reinterpret_cast<const sockaddr_in*>(address);
        // In host order the first two bytes are the upper half: 0xA9FE0102 >> 16 is 0xA9FE, so it
        // is link-local.
        uint32_t host = ntohl(ipv4->sin_addr.s_addr);
        return (host >> 16) != 0xA9FEu && host != 0;
    }
    if (address->sa_family == AF_INET6) {
        const auto* ipv6 = reinterpret_cast<const sockaddr_in6*>(address);
        const in6_addr& a = ipv6->sin6_addr;
        // A /10 prefix covers the first byte and the top two bits of the second: FE BF matches, FE
        // C0 does not.
        bool linkLocal = a.s6_addr[0] == 0xFE && (a.s6_addr[1] & 0xC0) == 0x80;
        return !linkLocal && !IN6_IS_ADDR_UNSPECIFIED(&a) && !IN6_IS_ADDR_LOOPBACK(&a);
    }
    return false;
}

} // namespace

bool InterfaceReachability::HasUsableInterface(const ifaddrs* interfaces) {
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next) {
        // getifaddrs may list an interface without an address.
        if (entry->ifa_addr == nullptr) {
            continue;
        }
        unsigned flags = entry->ifa_flags;
        if ((flags & IFF_LOOPBACK) != 0 || (flags & IFF_UP) == 0 || (flags & IFF_RUNNING) == 0) {
            continue;
        }
        if (IsRoutable(entry->ifa_addr)) {
            return true;
        }
    }
    return false;
}

bool InterfaceReachability::IsReachable() const {
    // Held through the refresh, so callers on several threads share one listing and one answer.
    std::lock_guard lock(mutex);
    auto now = std::chrono::steady_clock::now();
    if (now < nextRefresh) {
        return cached;
    }
    // Set before the listing, so a failure is also kept for the interval and not retried, or
    // logged, on every call.
    nextRefresh = now + REFRESH_INTERVAL;
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0) {
        engine::Log::Warn(std::string("reachability: cannot list network interfaces: ") + std::strerror(errno));
        cached = false;
        return cached;
    }
    cached = HasUsableInterface(interfaces);
    freeifaddrs(interfaces);
    return cached;
}

} // namespace platform
