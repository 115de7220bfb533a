/*
 * Keeps started routines and delayed calls in two lists, tagged with the owning object's id, and
 * runs the due ones from Tick. Start runs a routine at once to its first wait; later ticks resume
 * its leaf. Stopping or cancelling only empties an entry, and Tick erases the empty ones after
 * each loop, so callbacks may start, stop or cancel while a list is being walked.
 */
#include "engine/routine/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/core/Behaviour.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

namespace {
std::unique_ptr<Scheduler>& Instance() {
    static auto s = std::make_unique<Scheduler>();
    return s;
}
constexpr double TIME_EPSILON = 1e-6;  // frame times add up in floating point
}  // namespace

Scheduler& Scheduler::Get() { return *Instance(); }
void Scheduler::Reset() { Instance() = std::make_unique<Scheduler>(); }

Scheduler::~Scheduler() {
    for (auto& e : routines_)
        if (e.task && e.task->root) e.task->root.destroy();
}

void Scheduler::Start(ObjectId owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h || !IsObjectAlive(owner)) {
        if (h) h.destroy();
        return;
    }
    auto task = std::make_unique<RoutineTask>();
    task->root = h;
    task->leaf = h;
    h.promise().task = task.get();
    RoutineTask* raw = task.get();
    // Listed before it first runs, so that a StopAll from inside finds it. The raw pointer stays
    // valid if the routine starts others and the vector reallocates, since the task is on the
    // heap.
    routines_.push_back({owner, std::move(task)});
    Resume(*raw);
}

void Scheduler::Resume(RoutineTask& task) {
    task.running = true;
    // an awaited routine starting or ending hands over to the next leaf, until one waits
    do {
        task.handOver = false;
        task.leaf.resume();
    } while (task.handOver);
    task.running = false;
    if (task.root && (task.root.done() || task.stopRequested)) {
        // Destroying the root also destroys the routines it awaits, as their Routine objects live
        // in the awaiting frames.
        task.root.destroy();
        task.root = {};
    }
}

void Scheduler::StopAll(ObjectId owner) {
    for (auto& e : routines_)
        if (e.owner == owner && e.task && e.task->root) {
            // A coroutine must not be destroyed while it executes, so Resume does it once the
            // routine yields.
            if (e.task->running) {
                e.task->stopRequested = true;
                continue;
            }
            e.task->root.destroy();
            e.task->root = {};
        }
}

void Scheduler::Invoke(ObjectId owner, double delay, std::function<void()> fn) {
    // With delay 0 in frame 10 the call runs in frame 11 at the earliest.
    delayed_.push_back({owner, Time::time + delay, Time::frameCount + 1, std::move(fn)});
}

void Scheduler::CancelInvokes(ObjectId owner) {
    for (auto& d : delayed_)
        if (d.owner == owner) d.fn = nullptr;
}

bool Scheduler::Due(const RoutineTask& t) {
    if (Time::frameCount < t.wakeFrame) return false;
    // A wake time of 0.7 is met at 0.6999999, as the epsilon lifts that to 0.7000009.
    if (Time::time + TIME_EPSILON < t.wakeTime) return false;
    // The condition is asked last, only once frame and time have come.
    return !t.until || t.until();
}

void Scheduler::Tick() {
    // Delayed calls first, in the order they were made; new ones wait for their frame.
    size_t count = delayed_.size();
    for (size_t i = 0; i < count; ++i) {
        Delayed& d = delayed_[i];
        if (!d.fn) continue;
        if (!IsObjectAlive(d.owner)) {
            d.fn = nullptr;
            continue;
        }
        if (Time::frameCount < d.dueFrame || Time::time + TIME_EPSILON < d.dueTime) continue;
        // Moved out before the call: fn may Invoke again, and the growing vector would leave d
        // dangling.
        auto fn = std::move(d.fn);
        d.fn = nullptr;
        fn();
    }
    delayed_.erase(std::remove_if(delayed_.begin(), delayed_.end(), [](const Delayed& d) { return !d.fn; }),
                   delayed_.end());

    count = routines_.size();
    // Routines started during this loop lie beyond count and have already run to their first wait
    // in Start.
    for (size_t i = 0; i < count; ++i) {
        RoutineTask* task = routines_[i].task.get();
        if (!task->root) continue;
        if (!IsObjectAlive(routines_[i].owner)) {
            task->root.destroy();
            task->root = {};
            continue;
        }
        if (!Due(*task)) continue;
        task->until = nullptr;
        Resume(*task);
    }
    routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const Entry& e) { return !e.task->root; }),
                    routines_.end());
}

size_t Scheduler::RunningCount() const {
    return static_cast<size_t>(std::count_if(routines_.begin(), routines_.end(), [](const Entry& e) {
        return e.task->root && !e.task->root.done();
    }));
}

double Scheduler::SecondsUntilDue() const {
    // every wait is for a frame after the one it began in, which the next step is
    double soonest = std::numeric_limits<double>::infinity();
    for (const Delayed& d : delayed_)
        if (d.fn) soonest = std::min(soonest, d.dueTime - Time::time);
    for (const Entry& e : routines_)
        if (e.task->root && !e.task->until) soonest = std::min(soonest, e.task->wakeTime - Time::time);
    // At time 5, a wait until 5.7 gives 0.7; a NextFrame has wake time 0, giving -5, which is
    // raised to 0.
    return std::max(0.0, soonest);
}

void Behaviour::StartCoroutine(Routine routine) { Scheduler::Get().Start(gameObject->Id(), std::move(routine)); }
// The key is the game object, so this also stops routines started by other behaviours on it.
void Behaviour::StopAllCoroutines() { Scheduler::Get().StopAll(gameObject->Id()); }
void Behaviour::Invoke(float delay, std::function<void()> fn) {
    Scheduler::Get().Invoke(gameObject->Id(), delay, std::move(fn));
}
void Behaviour::CancelInvoke() { Scheduler::Get().CancelInvokes(gameObject->Id()); }

}  // namespace engine
