#pragma once

#include <cstdint>

namespace engine {

// The wall clock the game reads: whole seconds since 1970-01-01 00:00:00 UTC.
class Clock {
public:
    virtual ~Clock() = default;
    // May be called from the timer threads.
    [[nodiscard]] virtual int64_t NowSeconds() const = 0;
};

} // namespace engine
