/*
 * Has the bot play whole stages and checks the records it returns, then the summary made from such
 * records and the command line that starts the tools. A list of jobs, each with its stage, seed
 * and options, goes into the runner, and one record per job comes out. The summary test uses
 * records written by hand, so its figures do not depend on how well the bot plays.
 */
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "solver/StagePosition.h"
#include "tools/bot/BotRun.h"
#include "tools/bot/ToolCommands.h"

namespace {

// The runs go through the engine's global state, so it is reset after each test, even one that
// fails half-way.
class BotTest : public ::testing::Test {
protected:
    void TearDown() override { engine::Engine::Reset(); }
};

TEST_F(BotTest, TheSameSeedGivesTheSamePlaysOnAnyNumberOfWorkers) {
    // Nine plain plays, then three at another stage with board items, so both kinds of job pass
    // through the same workers.
    std::vector<PlayJob> jobs = BotRun::StageJobs(4, 9, 42);
    PlayOptions withItems;
    withItems.goldMines = withItems.explosiveWarehouses = 1;
    for (PlayJob job : BotRun::StageJobs(12, 3, 42, withItems)) jobs.push_back(job);

    std::vector<PlayRecord> alone = BotRun::Run(jobs, 1);
    // The second run starts in the state the first one left, so anything carried over from play to
    // play would show as a difference.
    std::vector<PlayRecord> again = BotRun::Run(jobs, 1);
    std::vector<PlayRecord> shared = BotRun::Run(jobs, 4);
    ASSERT_EQ(alone.size(), jobs.size());
    EXPECT_EQ(alone, again);
    EXPECT_EQ(alone, shared);
    // Records come back in the order of the jobs, whichever worker played them; callers pair the
    // two lists by index.
    for (size_t k = 0; k < jobs.size(); ++k) {
        EXPECT_EQ(alone[k].stage, jobs[k].stage);
        EXPECT_EQ(alone[k].seed, jobs[k].seed);
    }
    // another seed, other boards and dice
    EXPECT_NE(BotRun::Run(BotRun::StageJobs(4, 9, 43), 1), std::vector<PlayRecord>(alone.begin(), alone.begin() + 9));
}

TEST_F(BotTest, PlaysAStageThroughToItsEndAsThePlayerWould) {
    PlayOptions checked;
    checked.checkRules = true;
    for (const PlayRecord& r : BotRun::Run(BotRun::StageJobs(3, 6, 5, checked), 1)) {
        SCOPED_TRACE("seed " + std::to_string(r.seed));
        EXPECT_TRUE(r.won || r.stuck) << "a play ends at the castle or at the no-dice-no-coin screen";
        EXPECT_EQ(r.refused, 0) << "every move the solver chose, the game took";
        EXPECT_EQ(r.ruleBreaks, 0);
        EXPECT_GT(r.turns, 0);
        EXPECT_LE(r.perfects, r.captures);
        // Lands taken are counted by kind, and the kinds together must make up the captures.
        int taken = 0;
        for (int n : r.taken) taken += n;
        EXPECT_EQ(taken, r.captures) << "the results counted every land taken";
        if (r.won) {
            EXPECT_GE(r.stars, 1);
            EXPECT_LE(r.stars, 3);
            // Taking the castle ends the stage, so a won play has exactly one.
            EXPECT_EQ(r.taken[size_t(StagePosition::Kind::CASTLE)], 1);
        }
    }
}

TEST_F(BotTest, BoardItemsHeldAreUsedWhereTheyPay) {
    PlayOptions items;
    items.goldMines = items.explosiveWarehouses = 3;
    int used = 0;
    for (const PlayRecord& r : BotRun::Run(BotRun::StageJobs(15, 4, 9, items), 1)) {
        EXPECT_EQ(r.refused, 0);
        used += r.goldMinesUsed + r.explosiveWarehousesUsed;
    }
    // The sum runs over all four plays, as a single play may find no good use for an item.
    EXPECT_GT(used, 0);
}

TEST(BotSummaryTest, FiguresOfTheWonPlaysAndSharesOfAll) {
    auto play = [](bool won, bool stuck, int turns, int stars, int captures, int perfects) {
        PlayRecord r;
        r.won = won, r.stuck = stuck, r.turns = turns, r.stars = stars, r.captures = captures, r.perfects = perfects;
        return r;
    };
    // Four wins, one play stuck and one that is neither. Together they hold 50 captures, 24 of
    // them perfect.
    std::vector<PlayRecord> records = {
        play(true, false, 20, 3, 10, 10), play(true, false, 30, 2, 10, 5), play(true, false, 25, 2, 10, 5),
        play(true, false, 40, 1, 10, 0),  play(false, true, 50, 0, 8, 4),  play(false, false, 60, 0, 2, 0),
    };
    BotSummary s = BotRun::Summarise(records);
    EXPECT_EQ(s.plays, 6);
    EXPECT_DOUBLE_EQ(s.winRate, 4.0 / 6);
    // With an even number of wins the lower middle value is taken, not the mean of 27.5.
    EXPECT_EQ(s.turnsMedian, 25); // of 20, 25, 30, 40
    // The longer plays of 50 and 60 turns were not won, so they do not count.
    EXPECT_EQ(s.turnsP90, 40);
    // Star shares are of the four wins: one play with 1 star, two with 2 and one with 3.
    EXPECT_DOUBLE_EQ(s.starShares[0], 0.25);
    EXPECT_DOUBLE_EQ(s.starShares[1], 0.5);
    EXPECT_DOUBLE_EQ(s.starShares[2], 0.25);
    // Unlike the stars and turns, this counts the captures of lost plays too.
    EXPECT_DOUBLE_EQ(s.perfectShare, 24.0 / 50);
    EXPECT_DOUBLE_EQ(s.stuckShare, 1.0 / 6);

    // With no plays the shares must be 0 and not the result of dividing by zero.
    BotSummary none = BotRun::Summarise({});
    EXPECT_EQ(none.plays, 0);
    EXPECT_EQ(none.winRate, 0);
}

TEST(ToolCommandTest, ABadCommandLineExitsTwo) {
    // In turn: no options, no number of plays, a stage that is not a number, stage 1, an unknown
    // option, an option without its value, and a negative count.
    const std::vector<std::vector<const char*>> lines = {
        {"dicesiege", "bot"},
        {"dicesiege", "bot", "--stage", "10"},
        {"dicesiege", "bot", "--stage", "ten", "--plays", "5"},
        {"dicesiege", "bot", "--stage", "1", "--plays", "5"},
        {"dicesiege", "bot", "--stage", "10", "--plays", "5", "--colour", "red"},
        {"dicesiege", "bot", "--stage"},
        {"dicesiege", "soak", "--plays", "-3"},
    };
    // Keeps whatever the refused commands print out of the test log.
    testing::internal::CaptureStderr();
    for (const auto& line : lines) EXPECT_EQ(RunToolCommand(int(line.size()), line.data()), 2) << line.size();
    (void)testing::internal::GetCapturedStderr();
    EXPECT_TRUE(IsToolCommand("bot"));
    EXPECT_FALSE(IsToolCommand("--headless"));
}

} // namespace
