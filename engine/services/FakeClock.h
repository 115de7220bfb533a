#pragma once

#include <mutex>

#include "engine/services/Clock.h"

namespace engine {

// A settable clock for tests and scripts; it moves only when told to.
class FakeClock final : public Clock {
public:
    static constexpr int64_t DEFAULT_START = 1767225600; // 2026-01-01 00:00:00 UTC

    explicit FakeClock(int64_t start = DEFAULT_START);

    [[nodiscard]] int64_t NowSeconds() const override;
    // Sets the clock to a whole second and drops any fraction gathered so far.
    void Set(int64_t seconds);
    // Moves the clock on (or back); fractions are kept, so 60 steps of 1/60 s make exactly one second.
    void Advance(double seconds);

private:
    mutable std::mutex mutex;
    int64_t wholeSeconds;
    double fraction = 0.0; // in [0, 1)
};

} // namespace engine
