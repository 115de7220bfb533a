/*
 * Records in a routine's task what it waits for, so that one task can resume the innermost of a
 * chain of awaited routines.
 */
#include "engine/routine/Routine.h"

#include "engine/core/Time.h"

namespace engine {

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
    RoutineTask* task = parent.promise().task;
    handle_.promise().continuation = parent;
    handle_.promise().task = task;
    if (task) task->leaf = handle_;
    return handle_;
}

static void Park(Routine::Handle h, double wakeTime, long long wakeFrame) {
    RoutineTask* task = h.promise().task;
    if (!task) return;
    // An awaited routine that has ended may still be the leaf here, so the one now waiting takes
    // its place.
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
