// Special land placement and the castle's growth.
#include <map>

#include "tests/core/StageTestKit.h"

namespace {

// Counts every land under its type, with ordinary lands under the empty string. Reading a missing
// type with [] adds it to the map with a count of zero, so a test that also checks size() must
// only have asked for types it expects to be there.
std::map<std::string, int> CountTypes() {
    std::map<std::string, int> counts;
    for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true)) ++counts[land->GetBlockType()];
    return counts;
}

}  // namespace

// Loads whole stages and reads the outcome from the lands' types and values and from the static
// counts of SpeicalBlockController. Those counts outlive a single stage, so several tests load two
// stages in a row to see what is reset and what is kept.
class SpecialPlacementTest : public StageTest {};

TEST_F(SpecialPlacementTest, StageThreeGetsThreeMinesAwayFromStartAndCastle) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        SetUp();
        // Seeded after the scene is set up and before the stage loads, so that the draws made
        // while loading follow from the seed and a failing one can be repeated.
        engine::Random::Seed(seed);
        LoadStage(3);
        auto counts = CountTypes();
        EXPECT_EQ(counts["광산"], 3);
        EXPECT_EQ(counts["마왕성"], 1);
        // The 4 x 4 board adds up: 3 mines, 1 castle and 12 ordinary lands, the start among them.
        EXPECT_EQ(counts[""], 12);
        EXPECT_EQ(Land(1, 1)->GetBlockType(), "");
        EXPECT_EQ(Castle()->GetBlockType(), "마왕성");
        EXPECT_EQ(Castle()->GetBlockValue(), "10");
        for (Block* land : engine::World::Get().FindObjectsOfType<Block>(true)) {
            if (land->GetBlockType() != "광산") continue;
            int v = TextNumber::Parse(land->GetBlockValue());
            EXPECT_GE(v, 3 + 6);
            // The upper bound grows with the distance from the start: a mine at column 2, row 3
            // may hold 9 to 24.
            EXPECT_LE(v, 2 * (land->posX + land->posY + 1) + 6 + 6);
            EXPECT_EQ(land->blockText.Get()->color, engine::Color::Rgba(191, 155, 48));
        }
    }
}

TEST_F(SpecialPlacementTest, CycleRowEightIsTwentyBombsAndNothingElse) {
    LoadStage(38);
    auto counts = CountTypes();
    EXPECT_EQ(counts["폭탄"], 20);
    // 20 bombs, 43 ordinary lands and the castle fill the 64 lands of an 8 x 8 board.
    EXPECT_EQ(counts[""], 43);
    EXPECT_EQ(counts.size(), 3u);  // bombs, ordinary lands and the castle
}

TEST_F(SpecialPlacementTest, RequestsBeyondTheFreeLandsFillThemInPlacementOrder) {
    LoadStage(2);  // 4 x 4: 14 free lands
    // Asks for 80 special lands where 14 are free. Mines are placed first and get all 10, dungeons
    // get the 4 that remain, and the later kinds get none. The last number is the castle's value.
    LayoutRecord greedy{10, 10, 10, 10, 10, 10, 10, 10, 7};
    engine::World::Get().FindObjectOfType<SpeicalBlockController>()->SetSpeicialBlocks(greedy, true);
    auto counts = CountTypes();
    EXPECT_EQ(counts["광산"], 10);
    EXPECT_EQ(counts["던전"], 4);
    EXPECT_EQ(counts[""], 1);  // the start land
    EXPECT_EQ(counts["마왕성"], 1);
    EXPECT_EQ(counts.size(), 4u);
    EXPECT_EQ(Land(1, 1)->GetBlockType(), "");
    EXPECT_EQ(Castle()->GetBlockValue(), "7");
    EXPECT_EQ(SpeicalBlockController::blockNumberList.size(), 2u);
}

TEST_F(SpecialPlacementTest, CastleStartsAtTheLayoutValueAndGrowsWithDiceAttacksAndRerolls) {
    const std::pair<int, int> CASES[] = {{3, 10}, {5, 20}, {15, 30}, {45, 60}, {30, 100}};
    for (auto [stage, start] : CASES) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        SetUp();
        LoadStage(stage);
        // The castle stands in the far corner, so the board's width serves as both its column and
        // its row.
        EXPECT_EQ(Defence(BlockController::boardWidth, BlockController::boardWidth), start);
    }

    LoadStage(3);
    SetDice({1, 1, 1, 1, 1, 1});
    // Large enough to survive both hits, so the growth comes from attacks that do not capture.
    Land(1, 1)->SetBlockValue("50");
    Attack({1}, 1, 1);
    Attack({2}, 1, 1);
    // 10 at the start plus one for each of the two dice; the reroll below adds one more.
    EXPECT_EQ(Defence(4, 4), 12);
    Money()->OnClickButton();
    EXPECT_EQ(Defence(4, 4), 13);
    Block* first = Land(1, 1);
    first->ReduceBlockGage("1", true, false);  // an item: no growth
    Frames(1);
    EXPECT_EQ(Defence(4, 4), 13);

    Castle()->isClickable = true;
    Castle()->SetBlockValue("1");
    SetDice({6, 6, 6, 6, 6, 6});
    Attack({1}, 4, 4);
    // A reroll would normally add one to the castle, which makes it the right probe for a castle
    // that has been taken.
    Money()->OnClickButton();
    EXPECT_EQ(Castle()->GetBlockValue(), "");  // taken: it stays empty
}

TEST_F(SpecialPlacementTest, StageTwoRightAfterSpecialLandsHasNoneAndAnOpenCastle) {
    LoadStage(14);
    // Makes sure there is something to clear, or the zero checked after the second load would
    // prove nothing.
    ASSERT_EQ(SpeicalBlockController::wizardCount, 2);
    LoadStage(2);
    auto counts = CountTypes();
    EXPECT_EQ(counts[""], 15);
    EXPECT_EQ(Castle()->GetBlockValue(), "0");
    EXPECT_EQ(SpeicalBlockController::wizardCount, 0);
    EXPECT_EQ(SpeicalBlockController::lastBlockNumber, 0);
}

TEST_F(SpecialPlacementTest, TutorialGetsNothingFromPlacement) {
    LoadStage(5);
    ASSERT_EQ(SpeicalBlockController::dungeonCount, 3);
    LoadStage(1, "Tutorial");
    auto counts = CountTypes();
    EXPECT_EQ(counts[""], 8);
    EXPECT_EQ(Castle()->GetBlockValue(), "20");
    EXPECT_EQ(SpeicalBlockController::dungeonCount, 3);  // the tutorial leaves the counts alone
}
