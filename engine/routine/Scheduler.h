#pragma once
// Runs the routines and delayed calls of living behaviours, once per frame.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

namespace engine {

class Scheduler {
public:
    static Scheduler& Get();
    static void Reset();
    ~Scheduler();

    // Runs the routine up to its first wait; it goes on while owner lives.
    void Start(ObjectId owner, Routine routine);
    void StopAll(ObjectId owner);
    void Invoke(ObjectId owner, double delay, std::function<void()> fn);
    void CancelInvokes(ObjectId owner);

    // Resumes what is due this frame.
    void Tick();

    [[nodiscard]] size_t RunningCount() const;
    // Game seconds until the next routine or delayed call falls due: 0 when one waits for the next frame,
    // infinity when none waits for a time. A routine waiting for a condition is not counted: the condition
    // is looked at in whatever frame runs.
    [[nodiscard]] double SecondsUntilDue() const;

private:
    struct Entry {
        ObjectId owner;
        std::unique_ptr<RoutineTask> task;
    };
    struct Delayed {
        ObjectId owner;
        double dueTime;
        long long dueFrame;
        std::function<void()> fn;
    };
    static bool Due(const RoutineTask& t);
    static void Resume(RoutineTask& task);
    std::vector<Entry> routines_;
    std::vector<Delayed> delayed_;
};

}  // namespace engine
