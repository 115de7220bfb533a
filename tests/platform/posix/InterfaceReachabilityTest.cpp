/*
 * Feeds hand-made interface lists to the reachability check, so its verdict does not depend on the
 * network of the machine running the test. A case names flags and address texts; the list builder
 * turns them into linked ifaddrs entries whose pointers lead into its own storage, and the check
 * gets the head. The list must therefore live as long as the check reads it.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include <cstring>
#include <deque>

#include "platform/posix/InterfaceReachability.h"

namespace platform {
namespace {

struct Interface {
    unsigned flags;
    const char* address; // IPv4 or IPv6 text, "packet" for a hardware address, nullptr for none
};

// A hand-made interface list, as getifaddrs would give it.
class InterfaceList {
public:
    explicit InterfaceList(const std::vector<Interface>& interfaces) {
        for (const Interface& interface : interfaces) {
            Add(interface);
        }
    }
    // A copy's entries would still point at the first list's addresses and entries.
    InterfaceList(const InterfaceList&) = delete;
    InterfaceList& operator=(const InterfaceList&) = delete;

    [[nodiscard]] const ifaddrs* Head() const { return entries.empty() ? nullptr : &entries.front(); }

private:
    void Add(const Interface& interface) {
        // A slot is added even when it stays unused; the entry's address pointer is then null, as
        // for an interface with no address.
        sockaddr_storage& storage = addresses.emplace_back();
        std::memset(&storage, 0, sizeof storage);
        sockaddr* socketAddress = reinterpret_cast<sockaddr*>(&storage);
        if (interface.address == nullptr) {
            socketAddress = nullptr;
        } else if (std::strcmp(interface.address, "packet") == 0) {
            storage.ss_family = AF_PACKET;
        } else if (std::strchr(interface.address, ':') != nullptr) {
            auto* ipv6 = reinterpret_cast<sockaddr_in6*>(&storage);
            ipv6->sin6_family = AF_INET6;
            inet_pton(AF_INET6, interface.address, &ipv6->sin6_addr);
        } else {
            auto* ipv4 = reinterpret_cast<sockaddr_in*>(&storage);
            ipv4->sin_family = AF_INET;
            inet_pton(AF_INET, interface.address, &ipv4->sin_addr);
        }
        ifaddrs& entry = entries.emplace_back();
        std::memset(&entry, 0, sizeof entry);
        entry.ifa_name = const_cast<char*>("if");
        entry.ifa_flags = interface.flags;
        entry.ifa_addr = socketAddress;
        // The new entry is already in the deque, so its predecessor is at size minus 2: with three
        // entries, index 1 is linked to index 2. The last one's next pointer stays null from the
        // memset and ends the list.
        if (entries.size() > 1) {
            entries[entries.size() - 2].ifa_next = &entry;
        }
    }

    // Deques, because growing at the end leaves references to earlier elements valid; in a vector
    // a reallocation would break ifa_next and ifa_addr.
    std::deque<ifaddrs> entries;
    std::deque<sockaddr_storage> addresses;
};

// Both flags are needed: the cases below refuse an address with IFF_UP alone and one with
// IFF_RUNNING alone.
constexpr unsigned LIVE = IFF_UP | IFF_RUNNING;
constexpr unsigned LOOPBACK = LIVE | IFF_LOOPBACK;

TEST(InterfaceReachabilityTest, OnlyALiveInterfaceWithARoutableAddressCounts) {
    struct Case {
        const char* name;
        std::vector<Interface> interfaces;
        bool expected;
    };
    const Case cases[] = {
        {"no interfaces", {}, false},
        {"loopback only", {{LOOPBACK, "127.0.0.1"}, {LOOPBACK, "::1"}}, false},
        {"wifi with IPv4", {{LOOPBACK, "127.0.0.1"}, {LIVE, "192.168.0.7"}}, true},
        {"mobile data with IPv6 only", {{LIVE, "2001:db8::5"}}, true},
        {"up but no carrier", {{IFF_UP, "10.0.0.2"}}, false},
        {"running but switched off", {{IFF_RUNNING, "10.0.0.2"}}, false},
        {"link-local IPv6 only", {{LIVE, "fe80::1"}}, false},
        {"self-assigned IPv4 only", {{LIVE, "169.254.3.4"}}, false},
        {"no address, then a live one", {{LIVE, nullptr}, {LIVE, "10.1.1.1"}}, true},
        {"hardware address only", {{LIVE, "packet"}}, false},
    };
    for (const Case& c : cases) {
        InterfaceList list(c.interfaces);
        EXPECT_EQ(InterfaceReachability::HasUsableInterface(list.Head()), c.expected) << c.name;
    }
}

} // namespace
} // namespace platform
