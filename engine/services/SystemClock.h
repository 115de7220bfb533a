#pragma once

#include "engine/services/Clock.h"

namespace engine {

// The device's system clock.
class SystemClock final : public Clock {
public:
    [[nodiscard]] int64_t NowSeconds() const override;
};

} // namespace engine
