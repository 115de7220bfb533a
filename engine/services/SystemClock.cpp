/*
 * Gives the device's wall-clock time as whole seconds since the Unix epoch, dropping the fraction.
 */
#include "engine/services/SystemClock.h"

#include <chrono>

namespace engine {

int64_t SystemClock::NowSeconds() const {
    auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::seconds>(sinceEpoch).count();
}

} // namespace engine
