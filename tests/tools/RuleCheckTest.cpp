/*
 * Tests the checker that looks over a running stage and lists the rules it finds broken. One test
 * expects an empty list at several moments of normal play, and another damages the scene one rule
 * at a time and expects that rule to be named. The soak then uses the checker over many bot plays,
 * where any entry at all is a failure.
 */
#include "tools/bot/RuleCheck.h"

#include <cstdlib>
#include <functional>

#include "economy/DiamondController.h"
#include "tests/core/StageTestKit.h"
#include "tools/bot/Soak.h"

namespace {

class RuleCheckTest : public StageTest {};

// Looks for the words anywhere inside an entry, so the tests need only the telling part of each
// message.
bool Mentions(const std::vector<std::string>& breaks, std::string_view words) {
    for (const std::string& b : breaks)
        if (b.find(words) != std::string::npos) return true;
    return false;
}

TEST_F(RuleCheckTest, AStageInPlayKeepsEveryRule) {
    LoadStage(10);
    Frames(1);
    EXPECT_EQ(RuleCheck::Breaks(), std::vector<std::string>{});
    SetDice({3, 5, 1, 6, 2, 4});
    SelectDie(1);
    SelectDie(2);
    // Checked again with dice chosen but not yet used, a state between the untouched stage and the
    // attack below.
    EXPECT_EQ(RuleCheck::Breaks(), std::vector<std::string>{});
    PressLand(1, 1);
    Seconds(1);
    EXPECT_EQ(RuleCheck::Breaks(), std::vector<std::string>{});
}

// The words the checker must report, and the change to a running stage that should bring them
// about.
struct Sabotage {
    const char* rule;
    std::function<void()> breakIt;
};

TEST_F(RuleCheckTest, SeesEachRuleBroken) {
    const Sabotage cases[] = {
        {"the gauge shows 99", [] { Gage()->gageNum = 99; }},
        {"Dice (2) is used but its number shows", [] { Die(2)->isDestroyed = true; }},
        {"Dice (3) is used and selected",
         [] {
             // The die is chosen by an ordinary press first and only then marked as used, which
             // leaves both states set at once.
             SelectDie(3);
             Die(3)->isDestroyed = true;
             Die(3)->diceText.Get()->text = "0";
         }},
        {"Dice (4) is used and reads x",
         [] {
             // HideDice uses the die up in the normal way, so only the text written afterwards is
             // wrong.
             Die(4)->HideDice();
             Die(4)->diceText.Get()->text = "x";
         }},
        {"gold below 0", [] { Money()->moneyText.Get()->text = "-1"; }},
        {"re-roll price below 1", [] { Money()->cost = 0; }},
        {"taken land 2,1 is clickable", [] { Land(2, 1)->isDestroyed = Land(2, 1)->isClickable = true; }},
        {"the castle is a special land", [] { Castle()->blocksType = "광산"; }},
        {"diamonds below 0", [] { DiamondController::diamondAmount = -1; }},
    };
    for (const Sabotage& c : cases) {
        SCOPED_TRACE(c.rule);
        // Every case gets a newly loaded stage, since the one before has left its scene damaged.
        SetUp();
        LoadStage(10);
        Frames(1);
        c.breakIt();
        // Other rules may break along with the intended one; only the named one has to be in the
        // list.
        EXPECT_TRUE(Mentions(RuleCheck::Breaks(), c.rule)) << testing::PrintToString(RuleCheck::Breaks());
    }
}

// The soak: the bot plays stages across 2 to 60 with every rule checked after every step. A short run
// here; DICESIEGE_SOAK_PLAYS=2000 (or `dicesiege soak`) runs the long one.
TEST(SoakTest, NoRuleBreaksAcrossTheStages) {
    int plays = 12;
    // Text that is not a number reads as 0, which is raised to 1 so that the soak still plays.
    if (const char* asked = std::getenv("DICESIEGE_SOAK_PLAYS")) plays = std::max(1, std::atoi(asked));
    // The checkpoint for memory use comes after 100 plays, or at the end of a shorter run.
    SoakResult r = Soak::Run(plays, 3, std::min(100, plays));
    EXPECT_EQ(r.plays, plays);
    EXPECT_EQ(r.ruleBreaks, 0) << testing::PrintToString(r.breaks);
    EXPECT_EQ(r.refused, 0);
    EXPECT_GT(r.won, 0);
    // Only a long run says anything about growth: from play 100 to play 2000 or later, peak memory
    // may rise by a tenth, for example from 200000 KB to 220000.
    if (plays >= 2000) {
        EXPECT_LE(double(r.peakKbAtEnd), 1.10 * double(r.peakKbAtCheckpoint));
    }
    engine::Engine::Reset();
}

} // namespace
