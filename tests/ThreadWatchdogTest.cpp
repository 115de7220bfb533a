// The watchdog of the thread tests: a step that hangs fails the whole test process, naming the step; steps
// that finish in time, however many, do not.
#include "tests/ThreadWatchdog.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>

namespace {

using namespace std::chrono_literals;

TEST(ThreadWatchdogTest, AStepThatHangsFailsTheProcessNamingIt) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            testkit::ThreadWatchdog watchdog(1s);
            watchdog.Step("waiting for nobody");
            std::mutex mutex;
            std::condition_variable never;
            std::unique_lock lock(mutex);
            never.wait(lock, [] { return false; });
        },
        testing::ExitedWithCode(1), "\"waiting for nobody\" did not finish within 1 s");
}

TEST(ThreadWatchdogTest, StepsThatFinishInTimeLetTheTestGoOn) {
    testkit::ThreadWatchdog watchdog(1s);
    for (int step = 0; step < 3; ++step) {
        watchdog.Step("step " + std::to_string(step));
        std::this_thread::sleep_for(600ms); // more than the limit in all, less in each step
    }
}

} // namespace
