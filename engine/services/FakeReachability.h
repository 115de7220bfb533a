#pragma once

#include <atomic>

#include "engine/services/Reachability.h"

namespace engine {

// A reachability answer set by tests and scripts ("net on" / "net off").
class FakeReachability final : public Reachability {
public:
    explicit FakeReachability(bool reachable = true);

    [[nodiscard]] bool IsReachable() const override;
    void Set(bool reachable);

private:
    std::atomic<bool> reachable;
};

} // namespace engine
