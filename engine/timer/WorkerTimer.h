#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

// A timer that calls its tick once, or repeatedly, an interval after it is started.
//
// THREAD mode: ticks run on the timer's own worker thread. Start and Stop may be called from any
// thread, the tick included. Once Stop returns no tick begins; a tick that had already begun on the
// worker when Stop was called from another thread still runs to its end (Stop does not wait for it,
// so a tick may take locks the stopping thread holds). The destructor stops and joins: never destroy
// a THREAD timer from its own tick.
//
// MANUAL mode: no thread; ticks run inside AdvanceManual, on its caller's thread, at the moment they
// fall due on one manual clock shared by all manual timers. Tests and headless runs use it so that
// ticks follow game time.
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
    static void AdvanceManual(double seconds);

private:
    void Run();
    void StartManual();
    void StopManual();

    Tick tick;
    bool repeating;
    std::chrono::milliseconds interval;
    Mode mode;

    // THREAD mode.
    mutable std::mutex mutex;
    std::condition_variable wakeUp;
    bool running = false;
    bool quitting = false;
    uint64_t generation = 0;
    std::chrono::steady_clock::time_point due{};
    std::thread worker;

    // MANUAL mode, guarded by the manual clock's lock.
    bool manualRunning = false;
    int64_t manualDue = 0; // nanoseconds on the manual clock
    uint64_t manualOrder = 0;
};

} // namespace engine
