/*
 * Checks the table of hooks through which the core calls into the rest of the game, and the reset
 * of class-level state. With an empty table each call made here must fall back to a default or do
 * nothing, and linking twice must give the same hooks as linking once. The last test dirties
 * static fields of several classes and expects an engine reset to restore them. Hooks and static
 * fields are shared by the whole test program, so a test that empties the hooks has to put them
 * back.
 */
#include <gtest/gtest.h>

#include "core/Block.h"
#include "core/BlockController.h"
#include "core/Dice.h"
#include "core/StageLinks.h"
#include "engine/core/Engine.h"
#include "engine/core/World.h"
#include "progress/LevelLoader.h"
#include "scenes/Scenes.h"
#include "shops/PopupController.h"
#include "special/SpeicalBlockController.h"

namespace {

// Runs with every hook empty, as a core without the folders above it, and puts them back after.
class UnlinkedStageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The copy has to be taken before the hooks are emptied. TearDown runs even when a check
        // fails, so later tests get their links back.
        saved = StageLinks::hooks;
        StageLinks::hooks = {};
    }
    void TearDown() override { StageLinks::hooks = saved; }
    StageHooks saved;
};

TEST_F(UnlinkedStageTest, EveryCallIsSkippedWithItsDefault) {
    std::vector<std::string> texts{"kept"}, types;
    EXPECT_EQ(StageLinks::DialogueTurn(), 0);
    EXPECT_EQ(StageLinks::ChosenItemType(), "");
    EXPECT_FALSE(StageLinks::OpenNewLandCard("mine"));
    EXPECT_FALSE(StageLinks::OpenGuide("clearCondition"));
    EXPECT_EQ(StageLinks::RestrictedMapCount(), 20);
    EXPECT_EQ(StageLinks::CurrentLevelNumber(), 0);
    EXPECT_FALSE(StageLinks::LoadSavedBoard(3, texts, types));
    // A refused load must leave the caller's list alone rather than clear it.
    EXPECT_EQ(texts, std::vector<std::string>{"kept"});
    // These calls return nothing to compare; the test passes if none of them tries to run an empty
    // hook.
    StageLinks::PlaySound("hit");
    StageLinks::ToggleNoDiceNoCoinScreen();
    StageLinks::IncreaseLastBlockGage();
    StageLinks::SetSpeicialBlocks(LayoutRecord{}, true);
    StageLinks::SaveBoard(3, types, texts);
}

TEST(LinkedStageTest, LinkingTwiceLeavesTheSameHooks) {
    LinkGame();
    StageHooks first = StageLinks::hooks;
    LinkGame();
    EXPECT_EQ(StageLinks::hooks.currentLevelNumber, first.currentLevelNumber);
    EXPECT_EQ(StageLinks::hooks.saveBoard, first.saveBoard);
    // Two unlinked tables would be equal as well, so this shows that linking really set something.
    EXPECT_NE(first.currentLevelNumber, nullptr);
}

// Every owner of class-level state resets it beside the state, so a fresh run starts clean
// without any list in the tests.
TEST(ClassLevelStateTest, AFreshRunResetsTheStateOfEveryOwner) {
    // Clears what earlier tests left. Each field below is then set to something other than its
    // fresh value, or the checks after the second reset could pass without any reset.
    engine::Engine::Reset();
    engine::GameObject* castle = engine::World::Get().CreateObject("Castle");
    BlockController::boardWidth = BlockController::boardHeight = BlockController::boardSize = 8;
    BlockController::lastBlock = castle->Handle();
    Block::slotOrder1 = 2;
    Block::relicsAnimationTurn = 5;
    Block::lastBlockPosition = {1, 2, 3};
    Dice::isSound = false;
    SpeicalBlockController::mineCount = 3;
    SpeicalBlockController::blockNumberList = {1, 2};
    PopupController::heartShopSiblingIndex = 4;
    PopupController::noDiamondPopup = castle->Handle();
    LevelLoader::mainCanvas = castle->Handle();

    engine::Engine::Reset();

    // The fresh board measures 1, not 0, unlike the counters below.
    EXPECT_EQ(BlockController::boardWidth, 1);
    EXPECT_EQ(BlockController::boardSize, 1);
    EXPECT_EQ(BlockController::lastBlock.Raw(), nullptr);
    EXPECT_EQ(Block::slotOrder1, 0);
    EXPECT_EQ(Block::relicsAnimationTurn, 0);
    EXPECT_EQ(Block::lastBlockPosition.y, 0);
    EXPECT_TRUE(Dice::isSound);
    EXPECT_EQ(SpeicalBlockController::mineCount, 0);
    EXPECT_TRUE(SpeicalBlockController::blockNumberList.empty());
    EXPECT_EQ(PopupController::heartShopSiblingIndex, 0);
    EXPECT_EQ(PopupController::noDiamondPopup.Raw(), nullptr);
    EXPECT_EQ(LevelLoader::mainCanvas.Raw(), nullptr);
}

} // namespace
