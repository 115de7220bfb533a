#include "engine/services/FakeClock.h"

#include <cmath>

namespace engine {

namespace {

// Sums of frame steps such as 1/60 miss a whole second by a few ulps; closer than this counts as on it.
constexpr double SNAP = 1e-9;

} // namespace

FakeClock::FakeClock(int64_t start) : wholeSeconds(start) {}

int64_t FakeClock::NowSeconds() const {
    std::lock_guard lock(mutex);
    // Toward zero, like the system clock.
    if (wholeSeconds < 0 && fraction > 0.0) {
        return wholeSeconds + 1;
    }
    return wholeSeconds;
}

void FakeClock::Set(int64_t seconds) {
    std::lock_guard lock(mutex);
    wholeSeconds = seconds;
    fraction = 0.0;
}

void FakeClock::Advance(double seconds) {
    if (!std::isfinite(seconds)) {
        return;
    }
    std::lock_guard lock(mutex);
    double whole = std::trunc(seconds);
    double total = fraction + (seconds - whole);
    double carry = std::floor(total + SNAP);
    fraction = total - carry;
    if (fraction < SNAP) {
        fraction = 0.0;
    }
    wholeSeconds += static_cast<int64_t>(whole) + static_cast<int64_t>(carry);
}

} // namespace engine
