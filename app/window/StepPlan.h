#pragma once
// When the window's loop steps the game next. A screen in motion is stepped every frame; a still one
// sleeps until the next thing falls due: a routine's wait, an answer awaited from the network, or the
// moment the clock's half second turns (shown times change on whole seconds, the game's timers tick
// every half second). Input wakes the loop whatever the plan.
namespace window {

class StepPlan {
public:
    static constexpr double FRAME_SECONDS = 1.0 / 60;
    static constexpr double IDLE_STEP_SECONDS = 0.5;
    static constexpr double QUERY_POLL_SECONDS = 0.05;
    // after the moment, so that the clock read in that step has turned
    static constexpr double LATE_SECONDS = 0.002;

    struct State {
        bool moving = false;    // a frame was just shown, input came in, or the picture moves by itself
        double dueIn = 0;       // engine::Engine::SecondsUntilDue(), game seconds
        double wallSeconds = 0; // the system clock, seconds since the epoch
        bool querying = false;  // a clock check waits for its answer
    };

    // Seconds from now to the next step, from one frame to IDLE_STEP_SECONDS (and a little more).
    [[nodiscard]] static double SecondsToNextStep(const State& state);
};

} // namespace window
