/*
 * Suspends routines by recording in their shared RoutineTask which one is innermost and what it
 * waits for; control then returns to whoever resumed it. Nesting and ending set handOver so the
 * new leaf runs at once, while a wait stores a time, a frame and perhaps a condition.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Time.h"

namespace engine {

bool Routine::await_suspend(Handle parent) noexcept {
    RoutineTask* task = parent.promise().task;
    handle_.promise().continuation = parent;
    handle_.promise().task = task;
    if (task) {
        task->leaf = handle_;
        task->handOver = true;
        return true;
    }
    // not run by the scheduler: the inner routine runs now, and the outer goes on if it has ended
    handle_.resume();
    return !handle_.done();
}

void Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& promise = h.promise();
    // A root routine has no continuation: it stays suspended at its end, where done() is true.
    if (!promise.continuation || !promise.task) return;
    promise.task->leaf = promise.continuation;
    promise.task->handOver = true;
}

static void Park(Routine::Handle h, double wakeTime, long long wakeFrame) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    task->leaf = h;
    task->wakeTime = wakeTime;
    task->wakeFrame = wakeFrame;
    task->until = nullptr;
}

void Wait::await_suspend(Routine::Handle h) const noexcept {
    Park(h, Time::time + seconds, Time::frameCount + 1);
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept { Park(h, 0, Time::frameCount + 1); }

void WaitUntil::await_suspend(Routine::Handle h) const noexcept {
    Park(h, 0, Time::frameCount + 1);
    // Set after Park, which clears the condition.
    if (RoutineTask* task = h.promise().task) task->until = condition;
}

}  // namespace engine
