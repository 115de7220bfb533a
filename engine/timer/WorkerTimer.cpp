#include "engine/timer/WorkerTimer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

namespace {

// Whole nanoseconds, so that moments compare exactly; the part of a step below a nanosecond is carried
// to the next step, so 30 steps of 1/60 s are exactly 500 ms.
struct ManualClock {
    std::mutex mutex;
    int64_t nowNs = 0;
    double carriedNs = 0.0;
    uint64_t nextOrder = 0;
    std::vector<std::shared_ptr<WorkerTimer::State>> timers;
};

ManualClock& Manual() {
    static ManualClock* clock = new ManualClock();
    return *clock;
}

std::atomic<WorkerTimer::Mode>& DefaultModeSetting() {
    static std::atomic<WorkerTimer::Mode> mode{WorkerTimer::Mode::THREAD};
    return mode;
}

std::chrono::milliseconds AtLeastOneMillisecond(std::chrono::milliseconds interval) {
    return interval.count() > 0 ? interval : std::chrono::milliseconds(1);
}

} // namespace

// What the timer shares with whoever runs its ticks (its worker, or AdvanceManual), so that a tick
// which destroys its timer still has its function object, and the runner its flags, until it ends.
struct WorkerTimer::State {
    State(Tick tick, bool repeating, std::chrono::milliseconds interval, Mode mode)
        : tick(std::move(tick)), repeating(repeating), interval(AtLeastOneMillisecond(interval)), mode(mode) {}

    // The fields below are guarded by the timer's own mutex in THREAD mode and by the manual clock's
    // in MANUAL mode, so that AdvanceManual sees every manual timer under one lock.
    std::mutex& Guard() { return mode == Mode::THREAD ? ownMutex : Manual().mutex; }

    [[nodiscard]] bool TickUnderWayElsewhere() const { return ticking && tickThread != std::this_thread::get_id(); }

    // Waits, with the guard held by lock, for a tick under way on another thread to end.
    void WaitForTickElsewhere(std::unique_lock<std::mutex>& lock) {
        if (!TickUnderWayElsewhere()) {
            return;
        }
        uint64_t begun = ticksBegun;
        changed.wait(lock, [&] { return !ticking || ticksBegun != begun; });
    }

    [[nodiscard]] bool MayBeginTick() const { return running && halting == 0; }

    void BeginTick() {
        ticking = true;
        ++ticksBegun;
        tickThread = std::this_thread::get_id();
        if (!repeating) {
            running = false;
        }
    }

    void EndTick() {
        ticking = false;
        changed.notify_all();
    }

    const Tick tick;
    const bool repeating;
    const std::chrono::milliseconds interval;
    const Mode mode;

    std::mutex ownMutex;
    // Start, Stop and the destructor wake the worker with it; the end of a tick wakes those waiting.
    std::condition_variable changed;
    bool running = false;
    bool quitting = false;
    bool ticking = false;
    uint64_t ticksBegun = 0;
    // Stop calls waiting for a tick to end: none begins meanwhile, even if that tick starts its timer again.
    int halting = 0;
    std::thread::id tickThread;

    // THREAD mode.
    uint64_t generation = 0;
    std::chrono::steady_clock::time_point due{};

    // MANUAL mode.
    int64_t manualDue = 0; // nanoseconds on the manual clock
    uint64_t manualOrder = 0;
};

namespace {

void RunWorker(const std::shared_ptr<WorkerTimer::State>& state) {
    WorkerTimer::State& s = *state;
    std::unique_lock lock(s.ownMutex);
    while (!s.quitting) {
        if (!s.MayBeginTick()) {
            s.changed.wait(lock, [&] { return s.quitting || s.MayBeginTick(); });
            continue;
        }
        uint64_t seen = s.generation;
        // Woken by Start, Stop or the destructor: look at the state again.
        if (s.changed.wait_until(lock, s.due, [&] { return s.generation != seen; })) {
            continue;
        }
        if (s.repeating) {
            // A tick that overran its interval is followed at once, not by a burst of catch-up ticks.
            auto now = std::chrono::steady_clock::now();
            s.due = std::max(s.due + s.interval, now);
        }
        s.BeginTick();
        lock.unlock();
        s.tick();
        lock.lock();
        s.EndTick();
    }
}

} // namespace

WorkerTimer::WorkerTimer(Tick tick, bool repeating, std::chrono::milliseconds interval)
    : WorkerTimer(std::move(tick), repeating, interval, DefaultMode()) {}

WorkerTimer::WorkerTimer(Tick tick, bool repeating, std::chrono::milliseconds interval, Mode mode)
    : state(std::make_shared<State>(std::move(tick), repeating, interval, mode)) {
    if (mode == Mode::THREAD) {
        // The worker holds the state too: it outlives the timer when the timer is destroyed from a tick.
        worker = std::thread([shared = state] { RunWorker(shared); });
    } else {
        ManualClock& clock = Manual();
        std::lock_guard lock(clock.mutex);
        state->manualOrder = clock.nextOrder++;
        clock.timers.push_back(state);
    }
}

WorkerTimer::~WorkerTimer() {
    bool fromItsTick;
    {
        std::unique_lock lock(state->Guard());
        state->quitting = true;
        state->running = false;
        ++state->generation;
        state->changed.notify_all();
        fromItsTick = state->ticking && state->tickThread == std::this_thread::get_id();
        if (state->mode == Mode::MANUAL) {
            std::erase(Manual().timers, state);
            state->WaitForTickElsewhere(lock);
            return;
        }
    }
    if (fromItsTick) {
        // The worker ends the tick it is in and then sees it is quitting; it owns the state till then.
        worker.detach();
    } else {
        worker.join();
    }
}

WorkerTimer::Mode WorkerTimer::GetMode() const { return state->mode; }

void WorkerTimer::SetDefaultMode(Mode value) { DefaultModeSetting().store(value); }

WorkerTimer::Mode WorkerTimer::DefaultMode() { return DefaultModeSetting().load(); }

void WorkerTimer::Start() {
    std::lock_guard lock(state->Guard());
    if (state->running) {
        return;
    }
    state->running = true;
    if (state->mode == Mode::MANUAL) {
        state->manualDue = Manual().nowNs + std::chrono::nanoseconds(state->interval).count();
        return;
    }
    state->due = std::chrono::steady_clock::now() + state->interval;
    ++state->generation;
    state->changed.notify_all();
}

void WorkerTimer::Stop() {
    std::unique_lock lock(state->Guard());
    auto halt = [&] {
        if (state->running) {
            state->running = false;
            ++state->generation;
            state->changed.notify_all();
        }
    };
    halt();
    if (!state->TickUnderWayElsewhere()) {
        return;
    }
    ++state->halting;
    state->WaitForTickElsewhere(lock);
    --state->halting;
    // The tick waited for may have started its timer again (a one-shot that decides on a next tick).
    halt();
}

bool WorkerTimer::IsRunning() const {
    std::lock_guard lock(state->Guard());
    return state->running;
}

void WorkerTimer::AdvanceManual(double seconds) {
    ManualClock& clock = Manual();
    std::unique_lock lock(clock.mutex);
    double stepNs = (seconds > 0.0 ? seconds * 1e9 : 0.0) + clock.carriedNs;
    auto wholeNs = static_cast<int64_t>(std::llround(stepNs));
    clock.carriedNs = stepNs - static_cast<double>(wholeNs);
    int64_t target = clock.nowNs + wholeNs;
    for (;;) {
        // Looked up afresh each time: a tick may start, stop, create or destroy timers.
        std::shared_ptr<State> next;
        for (const std::shared_ptr<State>& timer : clock.timers) {
            if (!timer->MayBeginTick() || timer->ticking || timer->manualDue > target) {
                continue;
            }
            if (!next || timer->manualDue < next->manualDue ||
                (timer->manualDue == next->manualDue && timer->manualOrder < next->manualOrder)) {
                next = timer;
            }
        }
        if (!next) {
            break;
        }
        clock.nowNs = std::max(clock.nowNs, next->manualDue);
        if (next->repeating) {
            next->manualDue += std::chrono::nanoseconds(next->interval).count();
        }
        next->BeginTick();
        lock.unlock();
        next->tick();
        lock.lock();
        next->EndTick();
        // A timer destroyed by its tick goes with this last reference, and its tick's captures with it:
        // not under the clock's lock, since their destructors may use timers.
        lock.unlock();
        next.reset();
        lock.lock();
    }
    clock.nowNs = std::max(clock.nowNs, target);
}

void WorkerTimer::Reset() {
    SetDefaultMode(Mode::THREAD);
    ManualClock& clock = Manual();
    std::lock_guard lock(clock.mutex);
    for (const std::shared_ptr<State>& timer : clock.timers) {
        timer->manualDue -= clock.nowNs;
    }
    clock.nowNs = 0;
    clock.carriedNs = 0.0;
}

} // namespace engine
