/*
 * Pins down how WorkerTimer behaves when its ticks run on a worker thread (Mode::THREAD) and when
 * they run inside AdvanceManual (Mode::MANUAL). Pass and PassUntil either sleep or move the manual
 * clock, so one test body serves both modes. TickCounter records ticks across threads, and Gate
 * holds a tick half way so that Stop or the destructor can be called while it is under way. Exact
 * due times are checked on the manual clock, with no sleeping. The default mode and that clock are
 * static, so the fixture resets WorkerTimer after each test.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/services/Services.h"
#include "engine/timer/WorkerTimer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Mode = WorkerTimer::Mode;

constexpr auto SHORT = 20ms;

// Counts ticks and the threads they ran on.
class TickCounter {
public:
    void Tick() {
        // In thread mode the worker ticks while the test reads, so count and threads change
        // together under this one lock.
        std::lock_guard lock(mutex);
        ++count;
        threads.push_back(std::this_thread::get_id());
    }
    int Count() {
        std::lock_guard lock(mutex);
        return count;
    }
    // Returns a copy, so the caller can go through it without the lock even if ticks go on.
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mutex);
        return threads;
    }

private:
    std::mutex mutex;
    int count = 0;
    std::vector<std::thread::id> threads;
};

// A door a tick can be held at until the test opens it, and that tells when someone is waiting at it.
class Gate {
public:
    void Arrive() {
        std::unique_lock lock(mutex);
        arrived = true;
        changed.notify_all();
        // The wait gives the mutex back, so Open can get in while the tick is held here. Arrival
        // and opening are kept as flags, so a signal sent before the other side waits is not lost.
        changed.wait(lock, [&] { return open; });
    }
    bool WaitForArrival() {
        std::unique_lock lock(mutex);
        // Yields false after 10 s without an arrival, so a tick that never comes fails the test
        // instead of hanging it.
        return changed.wait_for(lock, 10s, [&] { return arrived; });
    }
    void Open() {
        std::lock_guard lock(mutex);
        // Nothing closes the gate again, so a later Arrive passes straight through.
        open = true;
        changed.notify_all();
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    bool arrived = false;
    bool open = false;
};

class WorkerTimerTest : public testing::Test {
protected:
    void SetUp() override { Services::InstallDefaults(); }
    // gtest calls this once the test body has returned, so timers local to the body are already
    // destroyed.
    void TearDown() override { WorkerTimer::Reset(); }
};

// The tests below hold in both modes; time passes for real on threads and on the manual clock otherwise.
class WorkerTimerModeTest : public WorkerTimerTest, public testing::WithParamInterface<Mode> {
protected:
    static Mode TimerMode() { return GetParam(); }

    static void Pass(std::chrono::milliseconds span) {
        if (TimerMode() == Mode::THREAD) {
            std::this_thread::sleep_for(span);
        } else {
            // AdvanceManual takes seconds as a double, so 20 ms becomes 0.02.
            WorkerTimer::AdvanceManual(std::chrono::duration<double>(span).count());
        }
    }

    // Lets time pass until done holds, for at most 10 s.
    static bool PassUntil(const std::function<bool()>& done) {
        for (int step = 0; step < 10000; ++step) {
            if (done()) {
                return true;
            }
            Pass(1ms);
        }
        // One last look, for a condition met by the final step.
        return done();
    }
};

TEST_P(WorkerTimerModeTest, OneShotTicksOnceOnTheThreadOfItsMode) {
    TickCounter ticks;
    // ticks is declared before the timer and so destroyed after it; the callback's reference stays
    // valid for the timer's whole life.
    WorkerTimer timer([&] { ticks.Tick(); }, false, SHORT, TimerMode());
    EXPECT_FALSE(timer.IsRunning());
    timer.Start();
    EXPECT_TRUE(timer.IsRunning());
    ASSERT_TRUE(PassUntil([&] { return ticks.Count() == 1; }));
    // Five more intervals, in which a timer that wrongly repeated would tick again.
    Pass(SHORT * 5);
    EXPECT_EQ(ticks.Count(), 1);
    EXPECT_FALSE(timer.IsRunning());
    if (TimerMode() == Mode::THREAD) {
        EXPECT_NE(ticks.Threads()[0], std::this_thread::get_id()) << "on the worker";
    } else {
        EXPECT_EQ(ticks.Threads()[0], std::this_thread::get_id()) << "inside AdvanceManual";
    }
}

TEST_P(WorkerTimerModeTest, RepeatingTicksUntilStoppedFromInsideTheTick) {
    TickCounter ticks;
    // Declared empty first, so that the lambda can capture a reference to it and later stop the
    // very timer it belongs to.
    std::unique_ptr<WorkerTimer> timer;
    timer = std::make_unique<WorkerTimer>(
        [&] {
            ticks.Tick();
            if (ticks.Count() == 3) {
                timer->Stop();
            }
        },
        true, SHORT, TimerMode());
    timer->Start();
    ASSERT_TRUE(PassUntil([&] { return ticks.Count() == 3; }));
    // The third tick is counted before it calls Stop, so a worker may still be inside it when
    // PassUntil returns. This span gives it time to finish before IsRunning is asked.
    Pass(SHORT * 5);
    EXPECT_EQ(ticks.Count(), 3);
    EXPECT_FALSE(timer->IsRunning());
    auto threads = ticks.Threads();
    EXPECT_EQ(std::count(threads.begin(), threads.end(), threads[0]), 3) << "every tick on the same thread";
}

TEST_P(WorkerTimerModeTest, OneShotStartedAgainFromItsTick) {
    // The heart recharge's pattern: each tick decides whether there is a next one.
    TickCounter ticks;
    std::unique_ptr<WorkerTimer> timer;
    timer = std::make_unique<WorkerTimer>(
        [&] {
            ticks.Tick();
            // Ticks 1, 2 and 3 start the timer again; tick 4 does not, which ends the chain.
            if (ticks.Count() < 4) {
                timer->Start();
            }
        },
        false, SHORT, TimerMode());
    timer->Start();
    ASSERT_TRUE(PassUntil([&] { return ticks.Count() == 4; }));
    Pass(SHORT * 5);
    EXPECT_EQ(ticks.Count(), 4);
}

TEST_P(WorkerTimerModeTest, NoTickBeginsOrRunsOnceStopReturns) {
    TickCounter ticks;
    WorkerTimer timer([&] { ticks.Tick(); }, true, 1ms, TimerMode());
    timer.Start();
    ASSERT_TRUE(PassUntil([&] { return ticks.Count() >= 5; }));
    timer.Stop();
    // Read only after Stop has returned, when the count must be final: at a 1 ms interval the next
    // 60 ms would otherwise raise it.
    int atStop = ticks.Count();
    Pass(SHORT * 3);
    EXPECT_EQ(ticks.Count(), atStop);
    timer.Start();
    EXPECT_TRUE(PassUntil([&] { return ticks.Count() >= atStop + 2; })) << "a stopped timer starts again";
}

TEST_P(WorkerTimerModeTest, ATickMayDestroyItsOwnTimerAndOthers) {
    // A tick that tears down the unit that owns its timer, as a scene change does; it still runs to its
    // end and uses what it captured.
    TickCounter otherTicks;
    auto other = std::make_unique<WorkerTimer>([&] { otherTicks.Tick(); }, true, 1ms, TimerMode());
    std::unique_ptr<WorkerTimer> self;
    std::atomic<int> ticksAfterDestruction{0};
    std::atomic<bool> done{false};
    self = std::make_unique<WorkerTimer>(
        [&] {
            other.reset();
            self.reset();
            // Both timers are gone by now, this tick's own included, yet the lambda still reads
            // its captured references. The callable therefore has to outlive the timer object
            // until the tick returns.
            ++ticksAfterDestruction;
            // Set last: once the test's thread sees done, both pointers have been reset and it may
            // read them.
            done = true;
        },
        true, SHORT, TimerMode());
    other->Start();
    self->Start();
    ASSERT_TRUE(PassUntil([&] { return done.load(); }));
    int otherAtDestruction = otherTicks.Count();
    Pass(SHORT * 3);
    // The timer was a repeating one, so a second run after its destruction would make this 2.
    EXPECT_EQ(ticksAfterDestruction.load(), 1);
    EXPECT_EQ(self, nullptr);
    EXPECT_EQ(other, nullptr);
    EXPECT_GT(otherAtDestruction, 0);
    EXPECT_EQ(otherTicks.Count(), otherAtDestruction);
}

TEST_P(WorkerTimerModeTest, StartAndStopFromManyThreadsWhileTimeGoesOn) {
    // The tick holds its own share of the counter, so the count can be read after the timer is
    // gone.
    auto ticks = std::make_shared<std::atomic<int>>(0);
    {
        WorkerTimer timer([ticks] { ++*ticks; }, true, 1ms, TimerMode());
        std::atomic<int> callersLeft{4};
        std::vector<std::thread> callers;
        for (int t = 0; t < 4; ++t) {
            callers.emplace_back([&] {
                for (int i = 0; i < 200; ++i) {
                    // Each caller makes 200 starts and 67 stops (i = 0, 3, ... 198), so starts,
                    // stops and ticks overlap in changing order.
                    timer.Start();
                    if (i % 3 == 0) {
                        timer.Stop();
                    }
                    (void)timer.IsRunning();
                }
                --callersLeft;
            });
        }
        // The manual clock moves on here while the callers work.
        PassUntil([&] { return callersLeft.load() == 0; });
        for (std::thread& caller : callers) {
            caller.join();
        }
        // A caller's Stop may have come last, so the timer is started once more to be sure of a
        // tick before it is destroyed.
        timer.Start();
        PassUntil([&] { return ticks->load() > 0; });
    }
    // The destructor has run at the end of the block above, so this count must already be final.
    int afterDestruction = ticks->load();
    EXPECT_GT(afterDestruction, 0);
    Pass(SHORT);
    EXPECT_EQ(ticks->load(), afterDestruction) << "nothing ticks once the timer is gone";
}

// Stop, or the destructor, called from another thread while a tick is under way.
struct HaltCase {
    const char* name;
    Mode mode;
    bool destroy;        // the destructor, instead of Stop
    // False in the destroy cases: unique_ptr::reset empties the pointer before the destructor
    // runs, so the tick would find no timer to start.
    bool tickRestartsIt; // the tick starts its one-shot timer again as it ends
};

// gtest finds this overload through the argument's namespace and prints the case by its name
// instead of its raw bytes.
void PrintTo(const HaltCase& c, std::ostream* out) { *out << c.name; }

class WorkerTimerHaltTest : public WorkerTimerTest, public testing::WithParamInterface<HaltCase> {};

TEST_P(WorkerTimerHaltTest, WaitsForTheTickUnderWay) {
    const HaltCase& c = GetParam();
    Gate gate;
    std::atomic<bool> tickEnded{false};
    std::atomic<int> ticks{0};
    std::unique_ptr<WorkerTimer> timer;
    timer = std::make_unique<WorkerTimer>(
        [&] {
            ++ticks;
            // The tick is held here, already counted but not ended, until the test opens the gate.
            gate.Arrive();
            if (c.tickRestartsIt) {
                timer->Start();
            }
            tickEnded = true;
        },
        false, 1ms, c.mode);
    timer->Start();
    // On threads the worker runs the tick; in manual mode the frame loop's thread does.
    std::thread frames;
    if (c.mode == Mode::MANUAL) {
        // 10 ms is past the 1 ms interval, so this call runs the tick and stays blocked inside it
        // until the gate opens. It needs a thread of its own because the test's thread has to do
        // the opening.
        frames = std::thread([] { WorkerTimer::AdvanceManual(0.01); });
    }
    ASSERT_TRUE(gate.WaitForArrival());

    std::atomic<bool> endedWhenHaltReturned{false};
    std::thread halter([&] {
        if (c.destroy) {
            timer.reset();
        } else {
            timer->Stop();
        }
        // Sampled as soon as the halt returns: true only if the tick had run to its end by then.
        endedWhenHaltReturned = tickEnded.load();
    });
    // Give the halting thread time to get into its wait; were it not to wait, it would be done by now.
    std::this_thread::sleep_for(SHORT);
    gate.Open();
    halter.join();
    if (frames.joinable()) {
        frames.join();
    }
    EXPECT_TRUE(endedWhenHaltReturned.load());
    // After a destroy the pointer is null, so there is no timer left to ask.
    if (!c.destroy) {
        EXPECT_FALSE(timer->IsRunning()) << "stopped, whatever the tick did";
        if (c.mode == Mode::MANUAL) {
            // A restart that had survived Stop would fall due within this second and bring ticks
            // to 2. The frames thread is joined by now, so no other AdvanceManual call is going
            // on.
            WorkerTimer::AdvanceManual(1.0);
        } else {
            std::this_thread::sleep_for(SHORT);
        }
        EXPECT_EQ(ticks.load(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Halts, WorkerTimerHaltTest,
                         testing::Values(HaltCase{"StopOnThread", Mode::THREAD, false, false},
                                         HaltCase{"StopOnThreadTickRestarts", Mode::THREAD, false, true},
                                         HaltCase{"DestroyOnThread", Mode::THREAD, true, false},
                                         HaltCase{"StopManual", Mode::MANUAL, false, false},
                                         HaltCase{"StopManualTickRestarts", Mode::MANUAL, false, true},
                                         HaltCase{"DestroyManual", Mode::MANUAL, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(Modes, WorkerTimerModeTest, testing::Values(Mode::THREAD, Mode::MANUAL),
                         [](const auto& info) { return info.param == Mode::THREAD ? "Thread" : "Manual"; });

TEST_F(WorkerTimerTest, ManualTicksFollowFrameTime) {
    int ticks = 0;
    WorkerTimer timer([&] { ++ticks; }, false, WorkerTimer::DEFAULT_INTERVAL, Mode::MANUAL);
    timer.Start();
    // 29 frames come to about 483 ms, just short of the interval. 1/60 has no exact binary form,
    // yet the tick must come on frame 30 and not a frame later because of rounding.
    for (int frame = 1; frame <= 29; ++frame) {
        WorkerTimer::AdvanceManual(1.0 / 60);
    }
    EXPECT_EQ(ticks, 0);
    WorkerTimer::AdvanceManual(1.0 / 60);
    EXPECT_EQ(ticks, 1) << "30 frames of 1/60 s are 500 ms";
    EXPECT_FALSE(timer.IsRunning());
    WorkerTimer::AdvanceManual(10.0);
    EXPECT_EQ(ticks, 1);
}

TEST_F(WorkerTimerTest, StartingARunningTimerKeepsItsMoment) {
    int ticks = 0;
    WorkerTimer timer([&] { ++ticks; }, false, 500ms, Mode::MANUAL);
    timer.Start();
    WorkerTimer::AdvanceManual(0.3);
    // 0.3 s and 0.2 s reach the original 500 ms. If this second Start began the interval anew, the
    // tick would not come before 0.8 s.
    timer.Start();
    WorkerTimer::AdvanceManual(0.2);
    EXPECT_EQ(ticks, 1);
}

TEST_F(WorkerTimerTest, ManualTicksRunInTheOrderTheyFallDue) {
    std::vector<std::pair<char, int>> order;
    int step = 0;
    WorkerTimer slow([&] { order.emplace_back('s', step++); }, true, 500ms, Mode::MANUAL);
    WorkerTimer fast([&] { order.emplace_back('f', step++); }, true, 200ms, Mode::MANUAL);
    slow.Start();
    fast.Start();
    // A single step covers seven ticks of two timers, which have to be merged by due time. Running
    // one timer to the end and then the other would give ssfffff.
    WorkerTimer::AdvanceManual(1.0);
    std::string sequence;
    for (auto [name, at] : order) {
        sequence.push_back(name);
    }
    // f at 0.2, 0.4; s at 0.5; f at 0.6, 0.8; at 1.0 both, the older timer first.
    EXPECT_EQ(sequence, "ffsffsf");
}

TEST_F(WorkerTimerTest, ABigManualStepRunsEveryRestartAtItsOwnMoment) {
    int ticks = 0;
    std::unique_ptr<WorkerTimer> timer;
    timer = std::make_unique<WorkerTimer>(
        [&] {
            ++ticks;
            // The restart counts from the moment this tick was due, not from the end of the step.
            // Counted from the end, the 2.25 s step would give one tick, with the next due at
            // 2.75.
            timer->Start();
        },
        false, 500ms, Mode::MANUAL);
    timer->Start();
    WorkerTimer::AdvanceManual(2.25);
    EXPECT_EQ(ticks, 4) << "at 0.5, 1.0, 1.5 and 2.0";
    // Brings the clock to 2.5, where the restart made by the tick at 2.0 falls due.
    WorkerTimer::AdvanceManual(0.25);
    EXPECT_EQ(ticks, 5);
}

TEST_F(WorkerTimerTest, AManualTickKeepsWhatItChangesInItsCaptures) {
    // The tick runs in place, not as a copy, just as on a thread.
    std::vector<int> seen;
    // count lives inside the lambda, so a fresh copy for each tick would record 1, 1, 1.
    WorkerTimer timer([&seen, count = 0]() mutable { seen.push_back(++count); }, true, 100ms, Mode::MANUAL);
    timer.Start();
    WorkerTimer::AdvanceManual(0.3);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

TEST_F(WorkerTimerTest, TheDefaultModeAppliesToTimersMadeAfterIt) {
    // A timer takes its mode when it is constructed, so changing the default afterwards leaves
    // this one on threads.
    WorkerTimer before([] {});
    WorkerTimer::SetDefaultMode(Mode::MANUAL);
    WorkerTimer after([] {});
    EXPECT_EQ(before.GetMode(), Mode::THREAD);
    EXPECT_EQ(after.GetMode(), Mode::MANUAL);
}

TEST_F(WorkerTimerTest, AnEngineResetPutsTimersBackOnThreadsAndKeepsTheTimeLeftOfManualOnes) {
    WorkerTimer::SetDefaultMode(Mode::MANUAL);
    int ticks = 0;
    WorkerTimer survivor([&] { ++ticks; }, false, 500ms, Mode::MANUAL);
    // Moves the clock away from zero, so that the timer started next is due at 7.5. A reset that
    // set the clock back without shifting that moment would make the tick come far too late.
    WorkerTimer::AdvanceManual(7.0);
    survivor.Start();
    WorkerTimer::AdvanceManual(0.2);

    Engine::Reset();
    EXPECT_EQ(WorkerTimer::DefaultMode(), Mode::THREAD);
    // 0.2 s had passed before the reset, which leaves 0.3 s: this step falls short and the next
    // 0.05 s completes it. The timer still follows the manual clock although the default mode is
    // now THREAD.
    WorkerTimer::AdvanceManual(0.25);
    EXPECT_EQ(ticks, 0);
    WorkerTimer::AdvanceManual(0.05);
    EXPECT_EQ(ticks, 1) << "500 ms after its start, the reset in between";
}

} // namespace
} // namespace engine
