/*
 * Compares the StagePosition that PositionReader::Read takes from a running stage with what the
 * stage's own controllers report. The main test loads a stage, plays one attack and then checks
 * lands, dice, money, turns and items one by one. The others cover the names waiting in the item
 * slots and a scene without a board, where the result is empty.
 */
#include "solver/PositionReader.h"

#include "special/ItemController.h"
#include "special/ItemSlotPanel.h"
#include "special/LandKindNames.h"
#include "tests/core/StageTestKit.h"

namespace {

using Kind = StagePosition::Kind;

class PositionReaderTest : public StageTest {};

TEST_F(PositionReaderTest, ReadsTheStageAsItsControllersHoldIt) {
    // Unlike the warehouse count expected as 0, so mixing up the two items would show.
    ItemController::goldMineAmount = 2;
    LoadStage(10); // 8 x 8 with special lands
    Frames(1);
    SetDice({3, 5, 1, 6, 2, 4});
    Attack({1, 2}, 1, 1);
    Seconds(1);

    std::optional<StagePosition> read = PositionReader::Read();
    ASSERT_TRUE(read.has_value());
    const StagePosition& p = *read;
    // An ASSERT, because the loops below index an 8 x 8 board.
    ASSERT_EQ(p.width, 8);
    for (int c = 1; c <= 8; ++c)
        for (int r = 1; r <= 8; ++r) {
            SCOPED_TRACE(std::to_string(c) + "," + std::to_string(r));
            Block* land = Land(c, r);
            EXPECT_EQ(p.At(c, r).taken, land->isDestroyed);
            EXPECT_EQ(p.At(c, r).clickable, land->isClickable);
            EXPECT_EQ(p.At(c, r).kind, StagePosition::KindOf(land->blocksType));
            // The defence of a taken land is not compared.
            if (!land->isDestroyed) {
                EXPECT_EQ(p.At(c, r).defence, Defence(c, r));
            }
        }
    EXPECT_EQ(p.At(8, 8).kind, Kind::CASTLE);
    for (int k = 0; k < 6; ++k) {
        // The position counts dice from 0, the stage from 1.
        EXPECT_EQ(p.dice[size_t(k)].number, Die(k + 1)->GetCurrentNumber());
        EXPECT_EQ(p.dice[size_t(k)].used, Die(k + 1)->IsDestroyed());
    }
    // GetMaxNumber is one above the highest face: 7 there reads as 6 here.
    EXPECT_EQ(p.diceMax, Die(1)->GetMaxNumber() - 1);
    EXPECT_EQ(p.gold, Gold());
    EXPECT_EQ(p.cost, Money()->GetCost());
    EXPECT_EQ(p.turns, Turns());
    EXPECT_EQ(p.goldMines, 2);
    EXPECT_EQ(p.explosiveWarehouses, 0);
}

TEST_F(PositionReaderTest, ReadsTheItemsWaitingInTheSlots) {
    LoadStage(10);
    Frames(1);
    auto* panel =
        engine::World::Get().FindIncludingInactive(LandKindNames::OBJECT::ITEM_SLOT)->GetComponent<ItemSlotPanel>();
    panel->items = {"", "유물"};
    std::optional<StagePosition> read = PositionReader::Read();
    ASSERT_TRUE(read.has_value());
    // ORDINARY stands for an empty slot.
    EXPECT_EQ(read->slots[0], Kind::ORDINARY);
    EXPECT_EQ(read->slots[1], Kind::RELICS);
}

TEST_F(PositionReaderTest, ReadsNothingWithoutABoard) {
    engine::SceneManager::Get().LoadNow(engine::SceneManager::Get().IndexOf("Start Screen"));
    engine::Engine::RunStarts();
    EXPECT_FALSE(PositionReader::Read().has_value());
}

} // namespace
