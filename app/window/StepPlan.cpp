#include "app/window/StepPlan.h"

#include <algorithm>
#include <cmath>

namespace window {

double StepPlan::SecondsToNextStep(const State& state) {
    if (state.moving) return FRAME_SECONDS;
    double phase = std::fmod(state.wallSeconds, IDLE_STEP_SECONDS);
    if (phase < 0) phase += IDLE_STEP_SECONDS;
    double next = IDLE_STEP_SECONDS - phase + LATE_SECONDS;
    if (state.querying) next = std::min(next, QUERY_POLL_SECONDS);
    // a wait that ends is stepped just after its end, so the routine is due in that step
    if (std::isfinite(state.dueIn)) next = std::min(next, std::max(0.0, state.dueIn) + LATE_SECONDS);
    return std::max(next, FRAME_SECONDS);
}

} // namespace window
