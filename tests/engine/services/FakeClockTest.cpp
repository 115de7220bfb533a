/*
 * Checks that the fake clock turns many small steps into the right whole seconds and can be read
 * from another thread while it moves.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "engine/services/FakeClock.h"

namespace engine {
namespace {

TEST(FakeClockTest, StepsAddUpToWholeSecondsExactly) {
    struct Case {
        double step;
        int count;
        int64_t expected; // seconds moved
    };
    const Case cases[] = {
        {1.0 / 60, 60, 1},   {1.0 / 60, 59, 0},     {1.0 / 60, 36000, 600}, {1.0 / 3, 3, 1},
        {0.1, 10, 1},        {0.1, 9, 0},           {1.0 / 30, 900, 30},    {2.5, 2, 5},
        {-1.0 / 60, 60, -1}, {1.0 / 144, 1440, 10},
    };
    // Adding 0.1 ten times as doubles gives slightly less than 1, yet the clock must have moved a
    // full second; nine steps must not. Negative steps count back in the same way.
    for (const Case& c : cases) {
        FakeClock clock(1000);
        for (int i = 0; i < c.count; ++i) {
            clock.Advance(c.step);
        }
        EXPECT_EQ(clock.NowSeconds(), 1000 + c.expected) << c.count << " steps of " << c.step;
    }
}

TEST(FakeClockTest, FractionsCarryAcrossCallsAndSetDropsThem) {
    FakeClock clock;
    EXPECT_EQ(clock.NowSeconds(), FakeClock::DEFAULT_START);
    clock.Advance(0.75);
    EXPECT_EQ(clock.NowSeconds(), FakeClock::DEFAULT_START);
    clock.Advance(0.25);
    EXPECT_EQ(clock.NowSeconds(), FakeClock::DEFAULT_START + 1);
    clock.Advance(0.5);
    clock.Set(50);
    // The half second from before Set would make a whole one here if it had been kept.
    clock.Advance(0.5);
    EXPECT_EQ(clock.NowSeconds(), 50) << "Set starts the second afresh";
    clock.Advance(-0.75);
    // 50.5 less 0.75 is 49.75, and the clock shows the whole second below.
    EXPECT_EQ(clock.NowSeconds(), 49);
}

TEST(FakeClockTest, ReadableFromAnotherThreadWhileItMoves) {
    FakeClock clock(0);
    std::atomic<bool> done{false};
    // Plain variables are enough: only the reader touches them until join, and the test looks at
    // them afterwards.
    int64_t lastSeen = 0;
    bool wentBack = false;
    std::thread reader([&] {
        while (!done.load()) {
            int64_t now = clock.NowSeconds();
            wentBack = wentBack || now < lastSeen;
            lastSeen = now;
        }
    });
    for (int i = 0; i < 6000; ++i) {
        clock.Advance(1.0 / 60);
    }
    done.store(true);
    reader.join();
    EXPECT_FALSE(wentBack);
    EXPECT_EQ(clock.NowSeconds(), 100);
}

} // namespace
} // namespace engine
