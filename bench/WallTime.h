#pragma once
// The time a benchmark that times itself measures: the steady clock of the machine, not the game's.
#include <chrono>

namespace benchkit {

using Clock = std::chrono::steady_clock;

inline double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

} // namespace benchkit
