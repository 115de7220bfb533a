/*
 * Checks how long the window loop may sleep before its next step, with a table of states run
 * through one parameterised test. A moving state expects one frame; a still one expects the nearer
 * of the clock's next half second and the end of a wait, plus LATE, with a frame as the least.
 */
#include "app/window/StepPlan.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using window::StepPlan;

constexpr double NEVER = std::numeric_limits<double>::infinity();
constexpr double FRAME = StepPlan::FRAME_SECONDS;
constexpr double LATE = StepPlan::LATE_SECONDS;
// Being whole, it leaves the added fraction to set the distance to the next half second: CLOCK +
// 0.75 has 0.25 s left.
constexpr double CLOCK = 1767225600.0; // a whole second

struct Case {
    const char* name;
    // Becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    StepPlan::State state;
    double expected;
};

class StepPlanTest : public ::testing::TestWithParam<Case> {};

TEST_P(StepPlanTest, SleepsUntilTheNextThingDue) {
    const Case& c = GetParam();
    // Doubles near CLOCK lie about 2.4e-7 apart, so an exact comparison would fail on rounding.
    EXPECT_NEAR(StepPlan::SecondsToNextStep(c.state), c.expected, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StepPlanTest,
    ::testing::Values(
        Case{"moving", {true, NEVER, CLOCK + 0.2, false}, FRAME},
        Case{"movingWhatever", {true, 3.0, CLOCK + 0.3, true}, FRAME},
        // still: just after the half second the clock is at next turns
        Case{"stillAfterASecond", {false, NEVER, CLOCK + 0.1, false}, 0.4 + LATE},
        Case{"stillAfterAHalf", {false, NEVER, CLOCK + 0.75, false}, 0.25 + LATE},
        Case{"stillRightOnTheTurn", {false, NEVER, CLOCK, false}, 0.5 + LATE},
        Case{"stillJustBeforeTheTurnWaitsAFrame", {false, NEVER, CLOCK + 0.499, false}, FRAME},
        // a wait that ends sooner, just after its end
        Case{"waitEndsSooner", {false, 0.2, CLOCK + 0.1, false}, 0.2 + LATE},
        Case{"waitEndsLater", {false, 0.9, CLOCK + 0.1, false}, 0.4 + LATE},
        Case{"waitForTheNextFrame", {false, 0, CLOCK + 0.1, false}, FRAME},
        Case{"waitOverdue", {false, -0.3, CLOCK + 0.1, false}, FRAME},
        Case{"notANumberIsNoWait", {false, std::numeric_limits<double>::quiet_NaN(), CLOCK + 0.1, false}, 0.4 + LATE},
        // an answer awaited from the network is looked for often
        Case{"clockCheckAwaited", {false, NEVER, CLOCK + 0.1, true}, StepPlan::QUERY_POLL_SECONDS},
        Case{"clockCheckAwaitedWaitSooner", {false, 0.02, CLOCK + 0.1, true}, 0.02 + LATE}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
