// Board construction: the grid of land copies, defence values, the saved board, lookups and the castle.
#include <set>

#include "engine/anim/Animator.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "progress/StorageController.h"
#include "tests/core/StageTestKit.h"

// Puts StageTest under a suite name of its own; helpers such as LoadStage, SetDice and Attack come
// from there.
class BoardConstructionTest : public StageTest {};

TEST_F(BoardConstructionTest, LaysOutCopiesColumnByColumnAndDropsTheTemplate) {
    LoadStage(4);  // 5 x 5
    Frames(1);
    BlockController* board = Board();
    ASSERT_EQ(board->blocks.size(), 25u);
    // Runs along with the two loops, columns outside and rows inside, so the index is (c - 1) * 5
    // + (r - 1). blocks[7] is column 2, row 3, at (92, 138).
    size_t i = 0;
    for (int c = 1; c <= 5; ++c)
        for (int r = 1; r <= 5; ++r, ++i) {
            engine::GameObject* copy = board->blocks[i].Get();
            ASSERT_NE(copy, nullptr);
            EXPECT_EQ(copy->name, "Block(Clone)");
            EXPECT_EQ(copy->transform.Parent(), &board->transform());
            EXPECT_EQ(copy->transform.localPosition, engine::Vec3(46.0f * c, 46.0f * r, 1));
            Block* land = copy->GetComponent<Block>();
            EXPECT_EQ(land->posX, c);
            EXPECT_EQ(land->posY, r);
        }
    EXPECT_EQ(BlockController::lastBlock.Get(), board->blocks.back().Get());
    EXPECT_EQ(board->GetLastBlock(), Land(5, 5));
    EXPECT_EQ(board->createdBlocks.size(), 25u);
    // The copies are called "Block(Clone)", so this name can match the template alone.
    EXPECT_EQ(engine::World::Get().FindIncludingInactive("Block"), nullptr);
    EXPECT_TRUE(EventLogged("LEVEL_START"));
    EXPECT_TRUE(EventLogged("\"level\":\"4\""));
}

TEST_F(BoardConstructionTest, DefenceValuesStayInTheirRangeAndTheFirstLandMatchesADie) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Starts over for every seed, because a stage with a saved board is restored rather than
        // rolled again.
        SetUp();
        engine::Random::Seed(seed);
        LoadStage(2);  // no special lands, castle 0
        for (int x = 1; x <= 4; ++x)
            for (int y = 1; y <= 4; ++y) {
                // The first land takes the number of a die and the castle has 0, so the range does
                // not apply to either; both are checked after the loops.
                if ((x == 1 && y == 1) || (x == 4 && y == 4)) continue;
                int v = Defence(x, y);
                EXPECT_GE(v, 3);
                // The bound rises with the distance from the first land: 14 for (1, 2) and 22 for
                // (4, 3).
                EXPECT_LE(v, 2 * (x + y + 1) + 6) << x << "," << y;
            }
        std::vector<std::string> dice = DiceNumbers();
        EXPECT_NE(std::find(dice.begin(), dice.end(), Land(1, 1)->GetBlockValue()), dice.end());
        EXPECT_EQ(Castle()->GetBlockValue(), "0");
    }
}

TEST_F(BoardConstructionTest, InitialLooksOfFirstLandCastleAndOrdinaryLands) {
    LoadStage(2);
    Block* first = Land(1, 1);
    EXPECT_TRUE(first->isClickable);
    EXPECT_TRUE(first->backgroundImage.Get()->enabled);
    EXPECT_EQ(first->backgroundImage.Get()->ShownSprite(), "destroyableBlockImage");
    EXPECT_EQ(first->blockText.Get()->color, engine::Color::Rgba(32, 32, 32));

    Block* castle = Castle();
    EXPECT_EQ(castle->blocksType, "마왕성");
    EXPECT_FALSE(castle->isClickable);
    EXPECT_EQ(castle->backgroundImage.Get()->ShownSprite(), "lastBlockNormal");
    EXPECT_EQ(castle->uiTransform.backgroundImageRect.Get()->transform.size, engine::Vec2(68, 68));
    // The castle's special image is hidden by an alpha of 0, not by being disabled.
    EXPECT_EQ(castle->specialBlockImage.Get()->color.a, 0);

    Block* plain = Land(2, 2);
    EXPECT_FALSE(plain->isClickable);
    // The background of an ordinary land is off while the land cannot be clicked, unlike that of
    // the first land and the castle.
    EXPECT_FALSE(plain->backgroundImage.Get()->enabled);
    EXPECT_EQ(plain->blocksType, "");
}

TEST_F(BoardConstructionTest, TutorialBoardComesFromItsTableOnEveryVisitAndIsSavedAllTheSame) {
    // Indexed by row first, so Defence(3, 1) is TABLE[0][2], which is 9.
    const int TABLE[3][3] = {{11, 5, 9}, {11, 14, 16}, {15, 18, 20}};  // rows 1 to 3
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        // Another seed on each visit, so values that were rolled instead of read from the table
        // would give themselves away.
        engine::Random::Seed(100 + visit);
        LoadStage(1, "Tutorial");
        for (int y = 1; y <= 3; ++y)
            for (int x = 1; x <= 3; ++x) EXPECT_EQ(Defence(x, y), TABLE[y - 1][x - 1]) << x << "," << y;
        EXPECT_TRUE(StorageController::IsBlocksSaved(1));
    }
    // A coordinate outside 1 to 3 on either axis yields 1 instead of reading past the table.
    EXPECT_EQ(Block::GetTutorialBlocksValue(4, 1), 1);
    EXPECT_EQ(Block::GetTutorialBlocksValue(0, 2), 1);
}

TEST_F(BoardConstructionTest, SavedBoardIsRestoredUnchangedButForTheFirstLand) {
    engine::Random::Seed(5);
    LoadStage(10);
    std::vector<std::string> types = StorageController::LoadBlocksType(10);
    std::vector<std::string> texts = StorageController::LoadBlocksText(10);
    // Stage 10 is 8 lands wide, hence 64 entries, one for each land with the castle last.
    ASSERT_EQ(types.size(), 64u);
    ASSERT_EQ(texts.size(), 64u);
    EXPECT_EQ(std::count(types.begin(), types.end(), "광산"), 2);
    EXPECT_EQ(types.back(), "마왕성");

    // With a different seed, a board that matches the lists can only have come from the save.
    engine::Random::Seed(6);
    LoadStage(10);
    BlockController* board = Board();
    // Starts at 1 because the first land is matched to the new dice after the restore and may
    // differ from its saved text.
    for (size_t i = 1; i < board->blocks.size(); ++i) {
        Block* land = board->blocks[i].Get()->GetComponent<Block>();
        EXPECT_EQ(land->GetBlockType(), types[i]) << "land " << i;
        EXPECT_EQ(land->GetBlockValue(), texts[i]) << "land " << i;
    }
    std::vector<std::string> dice = DiceNumbers();
    EXPECT_NE(std::find(dice.begin(), dice.end(), Land(1, 1)->GetBlockValue()), dice.end());
    EXPECT_TRUE(Land(1, 1)->isClickable);
    // the restore wrote nothing new
    EXPECT_EQ(StorageController::LoadBlocksText(10), texts);
}

TEST_F(BoardConstructionTest, ShortSavedListsLeaveTheRestOrdinaryWithTheirCopiedText) {
    // Three entries for a board of 16. They are handed out column by column, so they reach (1, 1),
    // (1, 2) and (1, 3) and the other 13 lands get none.
    StorageController::SaveBlocksType(3, {"", "광산", ""});
    StorageController::SaveBlocksText(3, {"7", "9", "4"});
    LoadStage(3);
    EXPECT_EQ(Land(1, 2)->GetBlockType(), "광산");
    EXPECT_EQ(Land(1, 2)->GetBlockValue(), "9");
    EXPECT_EQ(Land(1, 3)->GetBlockValue(), "4");
    int special = 0;
    for (int x = 1; x <= 4; ++x)
        for (int y = 1; y <= 4; ++y) {
            // Skips the three lands that had an entry. The castle is skipped next, as it has its
            // own type and value.
            if (x == 1 && y <= 3) continue;
            Block* land = Land(x, y);
            if (land == Castle()) continue;
            special += land->GetBlockType().empty() ? 0 : 1;
            EXPECT_EQ(land->GetBlockValue(), "0") << x << "," << y;
        }
    EXPECT_EQ(special, 0);
    // The castle's value does not depend on the saved list, which ends long before it.
    EXPECT_EQ(Castle()->GetBlockValue(), "10");
}

TEST_F(BoardConstructionTest, GetOneBlockHandsOutLandsByName) {
    struct Case {
        int stage;
        const char* scene;
        int width;
        // Half the width, with a half rounded to the even number: 3 gives 1.5 and so 2, 5 gives
        // 2.5 and also 2, 7 gives 3.5 and so 4.
        int middle;
    };
    const Case CASES[] = {{1, "Tutorial", 3, 2}, {2, "Level", 4, 2}, {4, "Level", 5, 2},
                          {6, "Level", 6, 3},    {8, "Level", 7, 4}, {10, "Level", 8, 4}};
    for (const Case& c : CASES) {
        SCOPED_TRACE("width " + std::to_string(c.width));
        LoadStage(c.stage, c.scene);
        BlockController* board = Board();
        ASSERT_EQ(BlockController::boardWidth, c.width);
        EXPECT_EQ(board->GetOneBlock("middleBlock"), Land(c.middle, c.middle));
        EXPECT_EQ(board->GetOneBlock("firstBlock"), Land(1, 1));
        // These two stay beside the first land whatever the width, despite their names.
        EXPECT_EQ(board->GetOneBlock("leftMiddleBlock"), Land(1, 2));
        EXPECT_EQ(board->GetOneBlock("bottomMiddleBlock"), Land(2, 1));
        EXPECT_EQ(board->GetOneBlock("lastBlock"), Castle());
        EXPECT_EQ(board->GetOneBlock("centreBlock"), nullptr);
    }
}

TEST_F(BoardConstructionTest, CastleMovesThroughItsFourStates) {
    LoadStage(2);
    // With every die at 1, an attack takes off as many points as it uses dice, which makes the
    // values below easy to follow.
    SetDice({1, 1, 1, 1, 1, 1});
    Land(1, 1)->SetBlockValue("5");
    Attack({1}, 1, 1);  // a hit on another land, no castle neighbour taken
    EXPECT_EQ(CastleState(), "isNormal");
    EXPECT_TRUE(Castle()->uiAnimator.backgroundImageAnimator.Get()->enabled);

    // Land (3, 4) lies next to the castle at (4, 4). One die of 1 takes its defence of 1, and that
    // opens the castle to attack.
    Block* neighbour = Land(3, 4);
    neighbour->isClickable = true;
    neighbour->SetBlockValue("1");
    Attack({2}, 3, 4);
    EXPECT_TRUE(Castle()->isClickable);
    EXPECT_EQ(CastleState(), "isClickable");
    EXPECT_TRUE(Castle()->transform().Find("Last Block Oval")->gameObject->ActiveSelf());

    Castle()->SetBlockValue("10");
    // 10 less 1 leaves 9. Each attack names dice not used before, until the sixth is spent and
    // ResetDices is called.
    Attack({3}, 4, 4);
    EXPECT_EQ(CastleState(), "isDestroyable");
    EXPECT_EQ(Castle()->GetBlockValue(), "9");

    Attack({4, 5, 6}, 4, 4);  // 3 against 9: still standing, and no growth from hitting the castle
    EXPECT_EQ(Castle()->GetBlockValue(), "6");
    // The re-roll adds 1 to the castle, 6 to 7, where the attacks on it added nothing.
    Money()->ResetDices();
    EXPECT_EQ(Castle()->GetBlockValue(), "7");
    EXPECT_EQ(CastleState(), "isDestroyable");  // a re-roll alone does not move the castle
    // Set again after the re-roll: two sixes make 12 against 7, enough to bring the castle down.
    SetDice({6, 6, 6, 6, 6, 6});
    Attack({1, 2}, 4, 4);
    EXPECT_EQ(CastleState(), "isDying");
    EXPECT_TRUE(Castle()->isDestroyed);
}

TEST_F(BoardConstructionTest, RaisingClickableLandsNeverRaisesTheCastle) {
    LoadStage(2);
    // The castle is made clickable too; otherwise it would be passed over for that reason and the
    // test would prove nothing.
    Castle()->isClickable = true;
    Land(1, 2)->isClickable = true;
    BlockController* board = Board();
    board->ToggleBounceClickableBlocks(true, "GOLD_MINE");

    auto wrapper = [](Block* land) { return land->transform().Find("Background Image Wrapper")->gameObject; };
    for (Block* land : {Land(1, 1), Land(1, 2)}) {
        EXPECT_TRUE(wrapper(land)->ActiveSelf());
        EXPECT_EQ(wrapper(land)->GetComponent<engine::Image>()->sprite, "goldMineBackgroundImage");
        auto* layer = land->gameObject->GetComponent<engine::Canvas>();
        EXPECT_TRUE(layer->overrideSorting);
        // A raised land sorts on its own canvas at 20, and lowering it puts it back to 5.
        EXPECT_EQ(layer->sortingOrder, 20);
    }
    EXPECT_FALSE(wrapper(Castle())->ActiveSelf());
    EXPECT_FALSE(Castle()->gameObject->GetComponent<engine::Canvas>()->overrideSorting);
    EXPECT_FALSE(wrapper(Land(2, 2))->ActiveSelf());

    // Lowering works whatever the kind; an unknown one leaves the sprite of the last raise in
    // place.
    board->ToggleBounceClickableBlocks(false, "SOMETHING_ELSE");
    EXPECT_FALSE(wrapper(Land(1, 2))->ActiveSelf());
    EXPECT_EQ(wrapper(Land(1, 2))->GetComponent<engine::Image>()->sprite, "goldMineBackgroundImage");
    auto* layer = Land(1, 2)->gameObject->GetComponent<engine::Canvas>();
    EXPECT_FALSE(layer->overrideSorting);
    EXPECT_EQ(layer->sortingOrder, 5);

    board->ToggleBounceClickableBlock(true, Castle());  // the one-land form raises what it is given
    EXPECT_TRUE(wrapper(Castle())->ActiveSelf());
}

TEST_F(BoardConstructionTest, QuittingDuringAStageForgetsTheStageNumber) {
    LoadStage(7);
    // The key has to be there first, or its absence after quitting would show nothing.
    ASSERT_TRUE(Prefs().HasKey("currentLevelNumber"));
    engine::Engine::Quit();
    EXPECT_FALSE(Prefs().HasKey("currentLevelNumber"));
}
