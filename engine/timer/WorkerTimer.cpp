#include "engine/timer/WorkerTimer.h"

#include <atomic>
#include <cassert>
#include <cmath>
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
    std::vector<WorkerTimer*> timers;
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

WorkerTimer::WorkerTimer(Tick tick, bool repeating, std::chrono::milliseconds interval)
    : WorkerTimer(std::move(tick), repeating, interval, DefaultMode()) {}

WorkerTimer::WorkerTimer(Tick tick, bool repeating, std::chrono::milliseconds interval, Mode mode)
    : tick(std::move(tick)), repeating(repeating), interval(AtLeastOneMillisecond(interval)), mode(mode) {
    if (mode == Mode::THREAD) {
        worker = std::thread([this] { Run(); });
    } else {
        ManualClock& clock = Manual();
        std::lock_guard lock(clock.mutex);
        manualOrder = clock.nextOrder++;
        clock.timers.push_back(this);
    }
}

WorkerTimer::~WorkerTimer() {
    if (mode == Mode::MANUAL) {
        ManualClock& clock = Manual();
        std::lock_guard lock(clock.mutex);
        std::erase(clock.timers, this);
        return;
    }
    {
        std::lock_guard lock(mutex);
        quitting = true;
        running = false;
        ++generation;
    }
    wakeUp.notify_all();
    assert(std::this_thread::get_id() != worker.get_id() && "a timer destroyed from its own tick");
    if (std::this_thread::get_id() == worker.get_id()) {
        worker.detach();
        return;
    }
    worker.join();
}

WorkerTimer::Mode WorkerTimer::GetMode() const { return mode; }

void WorkerTimer::SetDefaultMode(Mode value) { DefaultModeSetting().store(value); }

WorkerTimer::Mode WorkerTimer::DefaultMode() { return DefaultModeSetting().load(); }

void WorkerTimer::Start() {
    if (mode == Mode::MANUAL) {
        StartManual();
        return;
    }
    {
        std::lock_guard lock(mutex);
        if (running) {
            return;
        }
        running = true;
        due = std::chrono::steady_clock::now() + interval;
        ++generation;
    }
    wakeUp.notify_all();
}

void WorkerTimer::Stop() {
    if (mode == Mode::MANUAL) {
        StopManual();
        return;
    }
    {
        std::lock_guard lock(mutex);
        if (!running) {
            return;
        }
        running = false;
        ++generation;
    }
    wakeUp.notify_all();
}

bool WorkerTimer::IsRunning() const {
    if (mode == Mode::MANUAL) {
        std::lock_guard lock(Manual().mutex);
        return manualRunning;
    }
    std::lock_guard lock(mutex);
    return running;
}

void WorkerTimer::Run() {
    std::unique_lock lock(mutex);
    while (!quitting) {
        if (!running) {
            wakeUp.wait(lock, [this] { return quitting || running; });
            continue;
        }
        uint64_t seen = generation;
        // Woken by Start, Stop or the destructor: look at the state again.
        if (wakeUp.wait_until(lock, due, [&] { return generation != seen; })) {
            continue;
        }
        auto now = std::chrono::steady_clock::now();
        if (repeating) {
            // A tick that overran its interval is followed at once, not by a burst of catch-up ticks.
            due += interval;
            if (due < now) {
                due = now;
            }
        } else {
            running = false;
        }
        lock.unlock();
        tick();
        lock.lock();
    }
}

void WorkerTimer::StartManual() {
    ManualClock& clock = Manual();
    std::lock_guard lock(clock.mutex);
    if (manualRunning) {
        return;
    }
    manualRunning = true;
    manualDue = clock.nowNs + std::chrono::nanoseconds(interval).count();
}

void WorkerTimer::StopManual() {
    ManualClock& clock = Manual();
    std::lock_guard lock(clock.mutex);
    manualRunning = false;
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
        WorkerTimer* next = nullptr;
        for (WorkerTimer* timer : clock.timers) {
            if (!timer->manualRunning || timer->manualDue > target) {
                continue;
            }
            if (next == nullptr || timer->manualDue < next->manualDue ||
                (timer->manualDue == next->manualDue && timer->manualOrder < next->manualOrder)) {
                next = timer;
            }
        }
        if (next == nullptr) {
            break;
        }
        clock.nowNs = std::max(clock.nowNs, next->manualDue);
        if (next->repeating) {
            next->manualDue += std::chrono::nanoseconds(next->interval).count();
        } else {
            next->manualRunning = false;
        }
        // A copy, so that the tick may destroy its own timer.
        Tick run = next->tick;
        lock.unlock();
        run();
        lock.lock();
    }
    clock.nowNs = target;
}

} // namespace engine
