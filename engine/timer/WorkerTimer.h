#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace engine {

// A timer that calls its tick once, or repeatedly, an interval after it is started.
//
// THREAD mode: ticks run on the timer's own worker thread. MANUAL mode: no thread; ticks run inside
// AdvanceManual, on its caller's thread, at the moment they fall due on one manual clock shared by all
// manual timers. Tests and headless runs use it so that ticks follow game time.
//
// The same rules hold in both modes:
// - Start, Stop and the destructor may be called from any thread, the tick included, and a tick may
//   destroy its own timer: the tick then runs to its end, but must not touch the timer again.
// - Once Stop returns no tick begins. Called from outside the tick, Stop and the destructor also wait
//   for a tick that has already begun to end, so the tick's captures may be freed right after; the
//   timer is stopped even if that tick started it again. The caller must therefore not hold a lock
//   that the tick takes, and two ticks must not stop or destroy each other's timers.
// - One tick of a timer at a time.
class WorkerTimer {
public:
    enum class Mode { THREAD, MANUAL };
    using Tick = std::function<void()>;

    static constexpr std::chrono::milliseconds DEFAULT_INTERVAL{500};

    // In the mode given by DefaultMode().
    explicit WorkerTimer(Tick tick, bool repeating = false, std::chrono::milliseconds interval = DEFAULT_INTERVAL);
    WorkerTimer(Tick tick, bool repeating, std::chrono::milliseconds interval, Mode mode);
    ~WorkerTimer();
    WorkerTimer(const WorkerTimer&) = delete;
    WorkerTimer& operator=(const WorkerTimer&) = delete;

    // Starting a running timer changes nothing: its next tick keeps its moment. A one-shot timer counts
    // as stopped from the moment its tick begins, so a tick may start it again.
    void Start();
    void Stop();
    [[nodiscard]] bool IsRunning() const;
    [[nodiscard]] Mode GetMode() const;

    // The mode of timers created from now on.
    static void SetDefaultMode(Mode mode);
    [[nodiscard]] static Mode DefaultMode();
    // Moves the manual clock on, running every MANUAL tick that falls due, in the order they fall due.
    // Called from one thread at a time (the frame loop).
    static void AdvanceManual(double seconds);
    // Back to how a run begins: THREAD by default and the manual clock at zero. Manual timers still
    // alive keep the time they had left.
    static void Reset();

    struct State;

private:
    std::shared_ptr<State> state;
    std::thread worker;
};

} // namespace engine
