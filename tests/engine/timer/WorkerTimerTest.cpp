#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/services/Services.h"
#include "engine/timer/WorkerTimer.h"

namespace engine {
namespace {

using namespace std::chrono_literals;
using Mode = WorkerTimer::Mode;

constexpr auto SHORT = 20ms;

// Counts ticks and lets the test wait, without a fixed sleep, until a number of them have happened.
class TickCounter {
public:
    void Tick() {
        std::lock_guard lock(mutex);
        ++count;
        threads.push_back(std::this_thread::get_id());
        changed.notify_all();
    }
    bool WaitFor(int wanted) {
        std::unique_lock lock(mutex);
        return changed.wait_for(lock, 10s, [&] { return count >= wanted; });
    }
    int Count() {
        std::lock_guard lock(mutex);
        return count;
    }
    std::vector<std::thread::id> Threads() {
        std::lock_guard lock(mutex);
        return threads;
    }

private:
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
    std::vector<std::thread::id> threads;
};

class WorkerTimerTest : public testing::Test {
protected:
    void SetUp() override { Services::InstallDefaults(); }
    void TearDown() override { WorkerTimer::SetDefaultMode(Mode::THREAD); }
};

TEST_F(WorkerTimerTest, OneShotTicksOnceOnItsOwnThread) {
    TickCounter ticks;
    WorkerTimer timer([&] { ticks.Tick(); }, false, SHORT, Mode::THREAD);
    EXPECT_FALSE(timer.IsRunning());
    timer.Start();
    EXPECT_TRUE(timer.IsRunning());
    ASSERT_TRUE(ticks.WaitFor(1));
    std::this_thread::sleep_for(SHORT * 5);
    EXPECT_EQ(ticks.Count(), 1);
    EXPECT_FALSE(timer.IsRunning());
    EXPECT_NE(ticks.Threads()[0], std::this_thread::get_id());
}

TEST_F(WorkerTimerTest, RepeatingTicksUntilStoppedFromInsideTheTick) {
    TickCounter ticks;
    std::unique_ptr<WorkerTimer> timer;
    timer = std::make_unique<WorkerTimer>(
        [&] {
            ticks.Tick();
            if (ticks.Count() == 3) {
                timer->Stop();
            }
        },
        true, SHORT, Mode::THREAD);
    timer->Start();
    ASSERT_TRUE(ticks.WaitFor(3));
    std::this_thread::sleep_for(SHORT * 5);
    EXPECT_EQ(ticks.Count(), 3);
    EXPECT_FALSE(timer->IsRunning());
    auto threads = ticks.Threads();
    EXPECT_EQ(std::count(threads.begin(), threads.end(), threads[0]), 3) << "every tick on the same worker";
}

TEST_F(WorkerTimerTest, OneShotStartedAgainFromItsTick) {
    // The heart recharge's pattern: each tick decides whether there is a next one.
    TickCounter ticks;
    std::unique_ptr<WorkerTimer> timer;
    timer = std::make_unique<WorkerTimer>(
        [&] {
            ticks.Tick();
            if (ticks.Count() < 4) {
                timer->Start();
            }
        },
        false, SHORT, Mode::THREAD);
    timer->Start();
    ASSERT_TRUE(ticks.WaitFor(4));
    std::this_thread::sleep_for(SHORT * 5);
    EXPECT_EQ(ticks.Count(), 4);
}

TEST_F(WorkerTimerTest, NoTickBeginsAfterStopReturns) {
    TickCounter ticks;
    WorkerTimer timer([&] { ticks.Tick(); }, true, 1ms, Mode::THREAD);
    timer.Start();
    ASSERT_TRUE(ticks.WaitFor(5));
    timer.Stop();
    int atStop = ticks.Count();
    std::this_thread::sleep_for(SHORT);
    // One tick may have begun on the worker just before Stop took effect.
    int settled = ticks.Count();
    EXPECT_LE(settled, atStop + 1);
    std::this_thread::sleep_for(SHORT * 3);
    EXPECT_EQ(ticks.Count(), settled);
    timer.Start();
    EXPECT_TRUE(ticks.WaitFor(settled + 2)) << "a stopped timer starts again";
}

TEST_F(WorkerTimerTest, StartAndStopFromManyThreadsAndDestroyWhileTicking) {
    auto ticks = std::make_shared<std::atomic<int>>(0);
    {
        WorkerTimer timer([ticks] { ++*ticks; }, true, 1ms, Mode::THREAD);
        std::vector<std::thread> callers;
        for (int t = 0; t < 4; ++t) {
            callers.emplace_back([&] {
                for (int i = 0; i < 200; ++i) {
                    timer.Start();
                    if (i % 3 == 0) {
                        timer.Stop();
                    }
                }
            });
        }
        for (std::thread& caller : callers) {
            caller.join();
        }
        timer.Start();
        auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (ticks->load() == 0 && std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(1ms);
        }
    }
    int afterDestruction = ticks->load();
    EXPECT_GT(afterDestruction, 0);
    std::this_thread::sleep_for(SHORT);
    EXPECT_EQ(ticks->load(), afterDestruction) << "the destructor joins the worker";
}

TEST_F(WorkerTimerTest, ManualTicksFollowFrameTime) {
    int ticks = 0;
    WorkerTimer timer([&] { ++ticks; }, false, WorkerTimer::DEFAULT_INTERVAL, Mode::MANUAL);
    timer.Start();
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
            timer->Start();
        },
        false, 500ms, Mode::MANUAL);
    timer->Start();
    WorkerTimer::AdvanceManual(2.25);
    EXPECT_EQ(ticks, 4) << "at 0.5, 1.0, 1.5 and 2.0";
    WorkerTimer::AdvanceManual(0.25);
    EXPECT_EQ(ticks, 5);
}

TEST_F(WorkerTimerTest, AManualTickMayStopOrDestroyTimers) {
    int otherTicks = 0;
    auto other = std::make_unique<WorkerTimer>([&] { ++otherTicks; }, true, 100ms, Mode::MANUAL);
    std::unique_ptr<WorkerTimer> self;
    self = std::make_unique<WorkerTimer>(
        [&] {
            other.reset();
            self.reset();
        },
        false, 250ms, Mode::MANUAL);
    other->Start();
    self->Start();
    WorkerTimer::AdvanceManual(1.0);
    EXPECT_EQ(otherTicks, 2) << "ticks at 0.1 and 0.2, then destroyed at 0.25";
    EXPECT_EQ(self, nullptr);
}

TEST_F(WorkerTimerTest, TheDefaultModeAppliesToTimersMadeAfterIt) {
    WorkerTimer before([] {});
    WorkerTimer::SetDefaultMode(Mode::MANUAL);
    WorkerTimer after([] {});
    EXPECT_EQ(before.GetMode(), Mode::THREAD);
    EXPECT_EQ(after.GetMode(), Mode::MANUAL);
}

} // namespace
} // namespace engine
