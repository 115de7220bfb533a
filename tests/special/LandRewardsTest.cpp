// What a taken special land gives at once: the mine's price, the dungeon's dice, the halvings with
// their shakes and sweeps.
#include <set>
#include <utility>

#include "audio/CameraShaker.h"
#include "special/LandRewards.h"
#include "tests/special/LandKindTestKit.h"

namespace {

using Position = std::pair<int, int>;

} // namespace

// Most tests here take a land through TakeSpecial, which marks it as captured and calls its reward
// directly; the cavalry test goes through a real attack instead. Some effects are immediate and
// others run on the clock, so the tests step time forward and look just before and just after each
// change is due.
class LandRewardsTest : public SpecialTest {};

// Compares the whole board with the expected set, not only the lands that should change, so a
// halving that reaches too far fails as well as one that falls short.
TEST_F(LandRewardsTest, HalvingReachesItsRowColumnOrNeighboursAndRoundsUpAfterAMoment) {
    struct Case {
        const char* name;
        const char* type;
        Position taken;
        std::set<Position> alreadyTaken;
        std::set<Position> halved;
    };
    std::set<Position> row3, column5;
    for (int i = 1; i <= 8; ++i) {
        // The taken land is left out of its own row or column, since its value is already empty.
        if (i != 4) row3.insert({i, 3});
        if (i != 2) column5.insert({5, i});
    }
    std::set<Position> row8; // the castle's row: the castle is halved like any land
    for (int i = 1; i <= 7; ++i)
        if (i != 3) row8.insert({i, 8});
    row8.insert({8, 8});
    // Same row with two lands taken beforehand: the halving passes over the gaps and still reaches
    // the lands beyond them.
    std::set<Position> row3WithGaps = row3;
    row3WithGaps.erase({1, 3});
    row3WithGaps.erase({7, 3});
    const Case CASES[] = {
        {"cavalry: the row", "기병대", {4, 3}, {}, row3},
        {"air raid: the column", "공습", {5, 2}, {}, column5},
        {"cavalry in the castle's row", "기병대", {3, 8}, {}, row8},
        {"taken lands are left alone", "기병대", {4, 3}, {{1, 3}, {7, 3}}, row3WithGaps},
        {"bomb in the middle: eight",
         "폭탄",
         {4, 4},
         {},
         {{3, 3}, {4, 3}, {5, 3}, {3, 4}, {5, 4}, {3, 5}, {4, 5}, {5, 5}}},
        {"bomb in a corner: three", "폭탄", {1, 1}, {}, {{2, 1}, {1, 2}, {2, 2}}},
        {"bomb at the edge: five", "폭탄", {1, 5}, {}, {{1, 4}, {2, 4}, {2, 5}, {1, 6}, {2, 6}}},
        {"bomb beside the castle", "폭탄", {7, 7}, {{6, 6}}, {{7, 6}, {8, 6}, {6, 7}, {8, 7}, {6, 8}, {7, 8}, {8, 8}}},
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(c.name);
        SetUp();
        LoadStage(10);
        PlainBoard();
        for (Position p : c.alreadyTaken) {
            Land(p.first, p.second)->isDestroyed = true;
            // A taken land has no number. The halving must leave it empty rather than write a
            // value back.
            Land(p.first, p.second)->SetBlockValue("");
        }
        TakeSpecial(c.type, c.taken.first, c.taken.second);

        // The value a land should hold before the halving: empty if it was already taken, 41 for
        // the castle, otherwise its plain defence, such as 9 at column 1, row 3.
        auto before = [&](int x, int y) {
            if (c.alreadyTaken.count({x, y})) return std::string();
            return std::to_string(x == 8 && y == 8 ? 41 : PlainDefence(x, y));
        };
        Seconds(0.25f); // written 0.3 s after the capture, not before
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 8; ++y)
                if (Position{x, y} != c.taken) {
                    EXPECT_EQ(Land(x, y)->GetBlockValue(), before(x, y)) << x << "," << y;
                }
        // Now 0.35 s after the capture, just past the moment the halved values are written.
        Seconds(0.1f);
        for (int x = 1; x <= 8; ++x)
            for (int y = 1; y <= 8; ++y) {
                if (Position{x, y} == c.taken) continue;
                std::string expected = before(x, y);
                // Adding one before dividing rounds up: 9 becomes 5 and the castle's 41 becomes
                // 21. A case must not list an already taken land as halved, because std::stoi
                // throws on its empty text.
                if (c.halved.count({x, y})) expected = std::to_string((std::stoi(expected) + 1) / 2);
                EXPECT_EQ(Land(x, y)->GetBlockValue(), expected) << x << "," << y;
            }
        EXPECT_EQ(Land(c.taken.first, c.taken.second)->GetBlockValue(), "");
    }
}

TEST_F(LandRewardsTest, HalvedDefencesRoundUpAndNeverTakeALand) {
    // Rounding up keeps 1 at 1, which is why a halving can weaken a land but not finish it off.
    const std::pair<int, int> CASES[] = {{15, 8}, {7, 4}, {2, 1}, {1, 1}, {0, 0}, {100, 50}};
    for (auto [defence, halved] : CASES) EXPECT_EQ(LandRewards::HalvedDefence(defence), halved) << defence;
}

TEST_F(LandRewardsTest, ACavalryTakenWithDiceHalvesItsRowShakesEachLandOnceAndSweeps) {
    LoadStage(10);
    PlainBoard();
    Block* cavalry = Land(1, 1);
    cavalry->blocksType = "기병대";
    SetDice({6, 1, 1, 1, 1, 1});
    // Below the die's 6, so one attack captures the land.
    cavalry->SetBlockValue("4");
    std::vector<engine::Vec3> rest;
    // Starts at column 2, so the land in column x is found at index x - 2 in the checks below.
    for (int x = 2; x <= 8; ++x) rest.push_back(Land(x, 1)->transform().localPosition);
    engine::Vec3 above = Land(1, 2)->transform().localPosition;

    Attack({1}, 1, 1); // a surplus capture gives the reward at once
    EXPECT_TRUE(cavalry->isDestroyed);
    bool moved = false;
    // One displaced land out of the seven is enough, as a shaking land may pass through its rest
    // position at the moment of the check.
    for (int x = 2; x <= 8; ++x) moved = moved || !(Land(x, 1)->transform().localPosition == rest[size_t(x - 2)]);
    EXPECT_TRUE(moved);
    EXPECT_EQ(Land(1, 2)->transform().localPosition, above); // another row does not shake
    engine::GameObject* sweep = cavalry->specialBlockEffect.Get()->transform.GetChild(0)->gameObject;
    EXPECT_TRUE(sweep->ActiveSelf());

    Seconds(0.2f);
    for (int x = 2; x <= 8; ++x) {
        // After 0.2 s the shake is over and each land is back exactly where it was, while the
        // defences are still untouched; the halving comes only with the next step.
        EXPECT_EQ(Land(x, 1)->transform().localPosition, rest[size_t(x - 2)]) << x;
        EXPECT_EQ(Defence(x, 1), PlainDefence(x, 1)) << x;
    }
    Seconds(0.1f);
    // At 0.3 s the row is halved once: column 2 goes from 7 to 4.
    for (int x = 2; x <= 8; ++x) EXPECT_EQ(Defence(x, 1), (PlainDefence(x, 1) + 1) / 2) << x;
    Seconds(1.2f);
    EXPECT_FALSE(sweep->ActiveSelf());
}

TEST_F(LandRewardsTest, TheSweepsAndTheBlastRunFromTheFirstLandAndEndHidden) {
    LoadStage(10);
    PlainBoard();
    struct Case {
        const char* type;
        int image;
        bool horizontal;
    };
    // The number is the position of the kind's picture among the effect's children: row sweep,
    // column sweep, blast.
    for (Case c : {Case{"기병대", 0, true}, Case{"공습", 1, false}, Case{"폭탄", 2, false}}) {
        SCOPED_TRACE(c.type);
        Block* land = TakeSpecial(c.type, 3, 4);
        engine::GameObject* effect = land->specialBlockEffect.Get();
        engine::GameObject* image = effect->transform.GetChild(c.image)->gameObject;
        auto* group = effect->GetComponent<engine::CanvasGroup>();
        EXPECT_TRUE(image->ActiveSelf());
        // The picture is active from the first moment but transparent, and fades in over the next
        // tenth of a second.
        EXPECT_EQ(group->alpha, 0);
        if (c.image == 2) {
            EXPECT_FLOAT_EQ(image->transform.localScale.x, 0.15f);
        } else {
            // A sweep starts level with the board's first land, not with the land that was taken
            // at column 3, row 4. Only the axis it travels along is checked; the row sweep begins
            // 100 further along.
            engine::Vec3 at = effect->transform.Position();
            EXPECT_FLOAT_EQ(c.horizontal ? at.x : at.y,
                            c.horizontal ? Block::firstBlockPosition.x + 100 : Block::firstBlockPosition.y);
        }
        Seconds(0.1f);
        EXPECT_NEAR(group->alpha, 1, 0.02);
        Seconds(1.1f);
        EXPECT_FALSE(image->ActiveSelf());
        EXPECT_NEAR(group->alpha, 0, 0.02);
        if (c.image == 2) {
            // The blast grows in place from 0.15 to 0.27 and keeps that final scale after it is
            // hidden.
            EXPECT_NEAR(image->transform.localScale.x, 0.27f, 0.001);
        }
        // All three cases use the same land, so it is handed back untaken.
        land->isDestroyed = false;
    }
}

TEST_F(LandRewardsTest, AMineLowersTheRerollPriceNeverBelowOneAndShowsBeforeAndAfter) {
    struct Case {
        int cost;
        int after;
    };
    // The last case is the floor: a price of 1 stays at 1.
    for (Case c : {Case{5, 4}, Case{2, 1}, Case{1, 1}}) {
        SCOPED_TRACE(c.cost);
        SetUp();
        LoadStage(10);
        Money()->SetCost(c.cost);
        TakeSpecial("광산", 3, 3);
        EXPECT_EQ(Money()->GetCost(), c.after);
        EXPECT_EQ(Find("Cost Text")->GetComponent<engine::Text>()->text, std::to_string(c.after));
        // The price itself has already changed, but the pop-up first shows the old number and
        // switches to the new one within 0.25 s, while it is visible.
        EXPECT_EQ(Text("Gold Text"), std::to_string(c.cost));
        Seconds(0.25f);
        EXPECT_EQ(Text("Gold Text"), std::to_string(c.after));
        EXPECT_NEAR(AlphaOf("Mine Image"), 1, 0.01);
        Seconds(0.3f);
        EXPECT_NEAR(Find("Gold Text")->transform.localPosition.y, -70.1f, 0.01);
        Seconds(0.4f);
        EXPECT_NEAR(AlphaOf("Mine Image"), 0, 0.01);
    }
}

TEST_F(LandRewardsTest, APopupWaitsForThePerfectHitCaptionToPlay) {
    LoadStage(10);
    engine::Animator* ddack = Find("Ddack")->GetComponent<engine::Animator>();
    // Starts the caption's animation before the mine is taken, so the pop-up finds it playing.
    ddack->SetTrigger("isAnimated");
    TakeSpecial("광산", 3, 3);
    EXPECT_EQ(Money()->GetCost(), 4); // the price changes at once; only the pop-up waits
    Seconds(0.6f);
    // Without the caption the pop-up would have been fully visible by 0.25 s; here it is still
    // hidden at 0.6 s and appears by 0.85 s.
    EXPECT_NEAR(AlphaOf("Mine Image"), 0, 0.01);
    Seconds(0.25f);
    EXPECT_NEAR(AlphaOf("Mine Image"), 1, 0.01);
}

TEST_F(LandRewardsTest, ThreeDungeonsRaiseEveryDieFromSixToNine) {
    LoadStage(10);
    for (int taken = 1; taken <= 3; ++taken) {
        TakeSpecial("던전", taken + 1, 2);
        // Lets one dungeon's effects play out before the next is taken.
        Seconds(1);
    }
    // The maximum is exclusive: 10 here means faces up to 9, which is 6 plus one for each of the
    // three dungeons.
    for (int n = 1; n <= 6; ++n) EXPECT_EQ(Die(n)->GetMaxNumber(), 10) << n;
    EXPECT_EQ(Find("Attack Power Text")->GetComponent<engine::Text>()->text, "1-9");
    EXPECT_EQ(Text("Back Attack Power Text"), "9");
    // the next roll can show the new faces and nothing past them
    std::set<int> seen;
    for (int roll = 0; roll < 400; ++roll) {
        Die(1)->ResetDice();
        seen.insert(Die(1)->GetCurrentNumber());
    }
    // A std::set is sorted, so its two ends are the highest and lowest faces rolled. The many
    // rolls make it very unlikely that either end is missed by chance.
    EXPECT_EQ(*seen.rbegin(), 9);
    EXPECT_EQ(*seen.begin(), 1);
}

TEST_F(LandRewardsTest, OrdinaryLandsAndTheCastleGiveNothing) {
    LoadStage(10);
    PlainBoard();
    int cost = Money()->GetCost();
    TakeSpecial("", 3, 3);
    Castle()->isDestroyed = true;
    Castle()->GetSpecialBlockReward();
    // Longer than the 0.3 s delay of a halving, so a late one would show in the neighbour checked
    // below.
    Seconds(0.5f);
    EXPECT_EQ(Money()->GetCost(), cost);
    EXPECT_EQ(Defence(4, 3), PlainDefence(4, 3));
    EXPECT_EQ(SlotItems(), "-|-");
}
