/*
 * Checks the solver on positions built by hand, without a running stage. Board makes a fresh
 * position and TakeLand plays it forward; the tests then ask Solver for its best move, its ranking
 * or its legal moves. Violation states the rules a second time, so that the solver's moves are not
 * judged by the solver's own check. The last test fixes the text form of moves, which other tests
 * here compare against.
 */
#include "solver/Solver.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <random>
#include <string>

namespace {

using Kind = StagePosition::Kind;
using Type = StageMove::Type;

// A width x width board of lands of `defence`, only the start land open, the castle at 10, and a hand.
StagePosition Board(int width, int defence, std::initializer_list<int> dice) {
    StagePosition p;
    p.width = width;
    for (int i = 0; i < p.LandCount(); ++i) p.lands[size_t(i)].defence = defence;
    p.lands[size_t(p.CastleIndex())] = {10, Kind::CASTLE, false, false};
    p.At(1, 1).clickable = true;
    int k = 0;
    for (int number : dice) p.dice[size_t(k++)].number = number;
    p.gold = 25;
    return p;
}

// Opens the side neighbours that are on the board and not yet taken, never the diagonal ones.
// Taking (1, 1) on a fresh board opens (2, 1) and (1, 2). Whether the land could be attacked is
// not checked, and the castle is opened like any other neighbour.
void TakeLand(StagePosition& p, int column, int row) {
    StagePosition::Land& land = p.At(column, row);
    land.taken = true;
    land.clickable = false;
    auto open = [&](int c, int r) {
        if (c >= 1 && r >= 1 && c <= p.width && r <= p.width && !p.At(c, r).taken) p.At(c, r).clickable = true;
    };
    open(column - 1, row), open(column + 1, row), open(column, row - 1), open(column, row + 1);
}

// Bit k of move.dice stands for dice[k], so 0b000011 adds the first two. Used dice are not left
// out.
int SumOf(const StagePosition& p, const StageMove& move) {
    int sum = 0;
    for (int k = 0; k < StagePosition::HAND; ++k)
        if (move.dice & (1u << k)) sum += p.dice[size_t(k)].number;
    return sum;
}

// What the game refuses, said without the solver's own check.
std::string Violation(const StagePosition& p, const StageMove& move) {
    bool onBoard = move.column >= 1 && move.row >= 1 && move.column <= p.width && move.row <= p.width;
    switch (move.type) {
        case Type::ATTACK:
            if (move.dice == 0) return "an attack without dice";
            for (int k = 0; k < StagePosition::HAND; ++k)
                if ((move.dice & (1u << k)) && p.dice[size_t(k)].used) return "a used die";
            if (!onBoard || !p.At(move.column, move.row).clickable || p.At(move.column, move.row).taken)
                return "a land that cannot be attacked";
            return "";
        case Type::REROLL:
            // Gold equal to the cost is enough.
            if (p.gold < p.cost) return "a re-roll without the gold";
            if (p.UsedDice() == 0) return "a re-roll with no used die";
            return "";
        case Type::GOLD_MINE:
        case Type::EXPLOSIVE_WAREHOUSE:
            if (!onBoard || p.IndexOf(move.column, move.row) == p.CastleIndex()) return "an item on the castle";
            if (!p.At(move.column, move.row).clickable || p.At(move.column, move.row).taken)
                return "an item on a land that cannot be attacked";
            if ((move.type == Type::GOLD_MINE ? p.goldMines : p.explosiveWarehouses) <= 0) return "an item not held";
            return "";
        case Type::SLOT: {
            Kind kind = p.slots[size_t(move.slot)];
            if (kind == Kind::ORDINARY) return "an empty slot";
            // Relics need a used die, the other slot items at least one unused die.
            if (kind == Kind::RELICS && p.UsedDice() == 0) return "relics with no used die";
            if (kind != Kind::RELICS && p.UsedDice() == StagePosition::HAND) return "a dice item with every die used";
            return "";
        }
    }
    return "an unknown move";
}

struct PerfectCase {
    const char* name;
    std::initializer_list<int> dice;
    int defence;
};

TEST(SolverTest, PutsAPerfectHitFirstWhenTheDiceMakeOne) {
    const PerfectCase cases[] = {
        {"one die", {1, 2, 3, 4, 5, 6}, 4},
        {"two dice", {6, 6, 5, 1, 1, 1}, 11},
        {"four dice, no smaller set", {2, 2, 2, 2, 6, 6}, 8},
        {"the whole hand", {1, 1, 1, 1, 1, 1}, 6},
    };
    for (const PerfectCase& c : cases) {
        SCOPED_TRACE(c.name);
        StagePosition p = Board(4, c.defence, c.dice);
        std::vector<Solver::Ranked> ranked = Solver::Rank(p);
        ASSERT_FALSE(ranked.empty());
        const StageMove& best = ranked.front().move;
        EXPECT_EQ(best.type, Type::ATTACK);
        // Only the sum is checked, so any set that makes it passes: for 11, the 5 with either 6.
        EXPECT_EQ(SumOf(p, best), c.defence);
        EXPECT_TRUE(ranked.front().perfect);
        EXPECT_EQ(best.column, 1);
        EXPECT_EQ(best.row, 1);
    }
}

TEST(SolverTest, APerfectHitComesBeforeAnOvershootOfTheSameWorth) {
    // (2, 1) has 9 and the dice cannot make 9 without overshooting; (1, 2) can be hit exactly.
    StagePosition p = Board(4, 9, {5, 5, 5, 5, 5, 5});
    // Opens both lands to be compared. Two fives make 10, one too many for (2, 1) and exact for
    // (1, 2). The expected text also settles which of the equal fives are used: the first two.
    TakeLand(p, 1, 1);
    p.At(1, 2).defence = 10;
    StageMove best = *Solver::Best(p);
    EXPECT_EQ(best.Describe(), "dice 1 2 land 1 2");
}

TEST(SolverTest, TakesTheCastleWhenTheDiceReachIt) {
    StagePosition p = Board(4, 3, {6, 6, 1, 1, 1, 1});
    // Leaves only the castle and its two neighbours, (4, 3) and (3, 4), untaken.
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 4; ++r)
            if (!(c == 4 && r == 4) && !(c == 4 && r == 3) && !(c == 3 && r == 4)) TakeLand(p, c, r);
    p.At(4, 4).clickable = false;
    // Must follow the line that closes the castle, since taking (4, 3) is what opens it. The
    // castle's 10 is then within reach, for example with 6 + 6 = 12, while 1 + 1 hits (3, 4)
    // exactly.
    TakeLand(p, 4, 3);
    p.At(3, 4).defence = 2; // an exact hit elsewhere must not hold the win back
    StageMove best = *Solver::Best(p);
    EXPECT_EQ(best.type, Type::ATTACK);
    EXPECT_EQ(best.column, 4);
    EXPECT_EQ(best.row, 4);
    EXPECT_GE(SumOf(p, best), 10);
}

TEST(SolverTest, ReRollsWhenEveryDieIsUsedAndGoldCoversIt) {
    StagePosition p = Board(4, 5, {1, 2, 3, 4, 5, 6});
    for (auto& die : p.dice) die.used = true;
    // The board keeps its default cost, which 5 gold just covers and 4 does not.
    p.gold = 5;
    EXPECT_EQ(Solver::Best(p)->type, Type::REROLL);
    p.gold = 4;
    EXPECT_FALSE(Solver::Best(p).has_value()) << "no dice and no gold: nothing to do";
}

TEST(SolverTest, TheSearchUsesTheWizardBeforeTheAttackItMakesPossible) {
    // (1, 1) needs 24: only the doubled hand (2 x 12) takes it exactly
    StagePosition p = Board(4, 24, {2, 2, 2, 2, 2, 2});
    p.slots[0] = Kind::WIZARD;
    // The plain hand makes only 12, so the gain shows only when the search looks past the slot
    // move to the attack after it. Slots are counted from 1 in the text, so slots[0] is "slot 1".
    EXPECT_EQ(Solver::Best(p)->Describe(), "slot 1");
}

TEST(SolverTest, ProposesNoIllegalMove) {
    // the named traps first, then positions drawn at random
    StagePosition castleOpen = Board(4, 4, {3, 3, 3, 3, 3, 3});
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 3; ++r) TakeLand(castleOpen, c, r);
    // With rows 1 to 3 taken, the castle at (4, 4) is open to attack, but an item must still not
    // be put on it.
    castleOpen.goldMines = 2;
    castleOpen.explosiveWarehouses = 2;
    StagePosition usedDice = Board(6, 7, {6, 1, 6, 1, 6, 1});
    usedDice.dice[0].used = usedDice.dice[2].used = true;
    StagePosition noGold = Board(5, 30, {1, 1, 1, 1, 1, 1});
    noGold.dice[0].used = true;
    // One short of what a re-roll costs, though the used die would otherwise allow one.
    noGold.gold = 4;
    noGold.slots = {Kind::RELICS, Kind::ARMY};
    std::vector<StagePosition> positions = {castleOpen, usedDice, noGold};

    // The fixed seed repeats the same positions on each run, though another standard library may
    // draw different ones from it.
    std::mt19937 random(7);
    auto draw = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const Kind kinds[] = {Kind::ORDINARY, Kind::MINE, Kind::DUNGEON, Kind::ARMY,  Kind::HORIZONTAL,
                          Kind::VERTICAL, Kind::BOMB, Kind::WIZARD,  Kind::RELICS};
    for (int n = 0; n < 300; ++n) {
        StagePosition p = Board(draw(4, 8), 1, {});
        for (int i = 0; i < p.CastleIndex(); ++i) {
            p.lands[size_t(i)].defence = draw(1, 30);
            p.lands[size_t(i)].kind = kinds[draw(0, 8)];
        }
        p.lands[size_t(p.CastleIndex())].defence = draw(5, 60);
        // A draw that hits a land not open is simply skipped, so fewer lands may be taken than
        // drawn. Taking only open ones keeps the taken area connected to (1, 1), as in play.
        for (int k = draw(0, p.LandCount() - 2); k > 0; --k) {
            int i = draw(0, p.CastleIndex());
            if (p.lands[size_t(i)].clickable) TakeLand(p, p.ColumnOf(i), p.RowOf(i));
        }
        // About one die in three is used, and numbers go up to 12.
        for (auto& die : p.dice) die = {draw(1, 12), draw(0, 2) == 0};
        p.gold = draw(0, 12);
        p.cost = draw(1, 5);
        p.goldMines = draw(0, 1);
        p.explosiveWarehouses = draw(0, 1);
        p.slots = {kinds[draw(0, 8)], kinds[draw(0, 8)]};
        positions.push_back(p);
    }
    for (const StagePosition& p : positions) {
        for (const Solver::Ranked& r : Solver::Rank(p)) EXPECT_EQ(Violation(p, r.move), "") << r.move.Describe();
        for (const StageMove& m : Solver::LegalMoves(p)) EXPECT_EQ(Violation(p, m), "") << m.Describe();
    }
}

TEST(SolverTest, EveryRankedMoveIsAmongTheLegalOnes) {
    StagePosition p = Board(8, 6, {1, 2, 3, 4, 5, 6});
    TakeLand(p, 1, 1);
    // Leaves (1, 2), (2, 2) and (3, 1) open, the three lands counted below.
    TakeLand(p, 2, 1);
    p.dice[3].used = true;
    p.goldMines = 1;
    p.slots[1] = Kind::RELICS;
    std::vector<StageMove> legal = Solver::LegalMoves(p);
    // 5 ready dice: 31 sets on each of the 3 open lands, a gold mine on each, the relics, the re-roll
    EXPECT_EQ(legal.size(), 3u * 31 + 3 + 1 + 1);
    for (const Solver::Ranked& r : Solver::Rank(p))
        EXPECT_NE(std::find(legal.begin(), legal.end(), r.move), legal.end()) << r.move.Describe();
}

TEST(SolverTest, ReadsAsAHint) {
    // Bits 1 and 4 are set and dice are counted from 1, hence "2 5". The land's column and row are
    // printed unchanged.
    EXPECT_EQ(StageMove::Attack(0b010010, 3, 1).Describe(), "dice 2 5 land 3 1");
    EXPECT_EQ(StageMove::Reroll().Describe(), "reroll");
    EXPECT_EQ(StageMove::Slot(1).Describe(), "slot 2");
    EXPECT_EQ(StageMove::Item(Type::GOLD_MINE, 4, 2).Describe(), "gold-mine land 4 2");
    EXPECT_EQ(StageMove::Item(Type::EXPLOSIVE_WAREHOUSE, 1, 3).Describe(), "explosive-warehouse land 1 3");
}

} // namespace
