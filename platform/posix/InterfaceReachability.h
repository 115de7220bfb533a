#pragma once

#include <chrono>
#include <mutex>

#include "engine/services/Reachability.h"

struct ifaddrs;

namespace platform {

// Reachability from the network interfaces: one that is not loopback, is up and running and has a routable address.
class InterfaceReachability final : public engine::Reachability {
public:
    // The interface list is read again at most this often; the query is asked every frame.
    static constexpr std::chrono::milliseconds REFRESH_INTERVAL{1000};

    [[nodiscard]] bool IsReachable() const override;

    [[nodiscard]] static bool HasUsableInterface(const ifaddrs* interfaces);

private:
    mutable std::mutex mutex;
    mutable bool cached = false;
    mutable std::chrono::steady_clock::time_point nextRefresh{};
};

} // namespace platform
