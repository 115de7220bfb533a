// Stage layouts: board width, special land counts and castle defence by stage number.
#include "tests/core/StageTestKit.h"

namespace {

// One expected row of the table. The record counts only when hasRecord is true, so the empty
// braces in the rows for stages 0 to 2 are never compared.
struct LayoutCase {
    int stage;
    int width;
    bool hasRecord;
    LayoutRecord record;  // mine, dungeon, vertical, horizontal, bomb, army, wizard, relics, lastblock
    std::string_view newLandKey;
};

// Up to stage 20 the stage number picks its own row. Later stages read a separate cycle: 45 mod 30
// is 15, yet its record differs from that of stage 15, and 31 gives row 1 although stage 1 has no
// record. Stages 30 and 60 both give row 0, so their records match.
const LayoutCase LAYOUTS[] = {
    {0, 8, false, {}, ""},
    {1, 8, false, {}, ""},
    {2, 4, false, {}, ""},
    {3, 4, true, {3, 0, 0, 0, 0, 0, 0, 0, 10}, "mine"},
    {4, 5, true, {4, 0, 0, 0, 0, 0, 0, 0, 10}, ""},
    {5, 5, true, {1, 3, 0, 0, 0, 0, 0, 0, 20}, "dungeon"},
    {6, 6, true, {2, 4, 0, 0, 0, 0, 0, 0, 10}, ""},
    {7, 6, true, {1, 1, 0, 0, 4, 0, 0, 0, 10}, "bomb"},
    {8, 7, true, {0, 3, 0, 3, 1, 0, 0, 0, 10}, "horizontal"},
    {9, 7, true, {3, 0, 3, 1, 0, 0, 0, 0, 10}, "vertical"},
    {10, 8, true, {2, 1, 2, 2, 0, 0, 0, 0, 20}, ""},
    {12, 8, true, {3, 0, 2, 0, 0, 2, 0, 0, 20}, "army"},
    {14, 8, true, {4, 0, 0, 0, 1, 1, 2, 0, 20}, "wizard"},
    {15, 8, true, {2, 3, 0, 1, 0, 1, 1, 0, 30}, ""},
    {16, 8, true, {3, 0, 1, 1, 1, 0, 0, 3, 20}, "relics"},
    {20, 8, true, {1, 1, 1, 0, 1, 1, 2, 3, 30}, ""},
    // from stage 21 on: row N mod 30 of the cycle
    {21, 8, true, {2, 8, 0, 0, 0, 1, 2, 0, 20}, ""},
    {28, 8, true, {0, 0, 0, 0, 0, 8, 0, 0, 10}, ""},
    {30, 8, true, {2, 0, 2, 2, 2, 0, 4, 4, 100}, ""},
    {31, 8, true, {2, 2, 2, 2, 1, 1, 0, 0, 20}, ""},
    {38, 8, true, {0, 0, 0, 0, 20, 0, 0, 0, 20}, ""},
    {45, 8, true, {2, 2, 0, 0, 1, 1, 2, 2, 60}, ""},
    {52, 8, true, {4, 0, 10, 10, 10, 0, 0, 0, 20}, ""},
    {60, 8, true, {2, 0, 2, 2, 2, 0, 4, 4, 100}, ""},
};

}  // namespace

TEST(BoardLayout, EveryStageGetsItsWidthRecordAndNewLandCard) {
    for (const LayoutCase& c : LAYOUTS) {
        SCOPED_TRACE("stage " + std::to_string(c.stage));
        BlockController::BoardType type = BlockController::GetBoardType(c.stage);
        EXPECT_EQ(type.width, c.width);
        // Must stop the test on a mismatch, because the next step dereferences the optional
        // record.
        ASSERT_EQ(type.record.has_value(), c.hasRecord);
        if (c.hasRecord) {
            EXPECT_EQ(*type.record, c.record);
        }
        EXPECT_EQ(type.newLandKey, c.newLandKey);
    }
}

TEST(BoardLayout, CycleRepeatsEveryThirtyStages) {
    // Compares 21 to 90 with 51 to 120. Two absent records would also count as equal; the table
    // rows above are what show that the cycle has records.
    for (int stage = 21; stage <= 90; ++stage)
        EXPECT_EQ(BlockController::GetBoardType(stage).record, BlockController::GetBoardType(stage + 30).record)
            << "stage " << stage;
}

class SetBoardTypeTest : public StageTest {};

TEST_F(SetBoardTypeTest, StageSceneSetsSizeAndRecord) {
    LoadStage(3);
    BlockController* board = Board();
    EXPECT_EQ(BlockController::boardWidth, 4);
    EXPECT_EQ(BlockController::boardHeight, 4);
    ASSERT_TRUE(board->speicalBlocks.has_value());
    EXPECT_EQ(board->speicalBlocks->mine, 3);
    EXPECT_EQ(board->speicalBlocks->lastblock, 10);

    // a stage without a record clears the one of the stage before
    board->SetBoardType(2);
    // Stages 2 and 3 are both 4 wide, so the width can't reveal a stale board here; the cleared
    // record does.
    EXPECT_EQ(BlockController::boardWidth, 4);
    EXPECT_FALSE(board->speicalBlocks.has_value());
}

TEST_F(SetBoardTypeTest, TutorialSceneIsAlwaysThreeByThree) {
    // Stages 12 and 45 would be 8 wide with a record in the normal scene, which shows that the
    // scene decides here and not the stage number.
    for (int stage : {1, 2, 12, 45}) {
        LoadStage(stage, "Tutorial");
        EXPECT_EQ(BlockController::boardWidth, 3) << "stage " << stage;
        EXPECT_EQ(BlockController::boardHeight, 3);
        EXPECT_FALSE(Board()->speicalBlocks.has_value());
    }
}
