/*
 * Checks that what StorageController saves lands under fixed keys of the save store and reads back
 * unchanged. Its calls are static, so the state they share lives in engine::Services, which the
 * fixture resets around each test. A board is kept as two lists, types and texts, each under a
 * prefix followed by the stage number, and the types alone decide whether it counts as saved. The
 * last test puts the store in a directory and opens it a second time to see the values survive.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/SaveStore.h"
#include "progress/StorageController.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

using List = std::vector<std::string>;
using engine::Services;

class StorageControllerTest : public testing::Test {
protected:
    // The tests for missing keys rely on this leaving nothing from an earlier test in the store.
    void SetUp() override { Services::InstallDefaults(); }
    void TearDown() override { Services::InstallDefaults(); }
};

// Saved values are found again by these exact texts, so a changed constant would cut the game off
// from saves already made.
TEST_F(StorageControllerTest, KeyConstantsHoldTheirTexts) {
    EXPECT_STREQ(StorageController::STORAGE_KEY::BLOCKS_BY_LEVEL_TYPE, "blockByLevelType");
    EXPECT_STREQ(StorageController::STORAGE_KEY::BLOCKS_BY_LEVEL_TEXT, "blockByLevelText");
    EXPECT_STREQ(StorageController::STORAGE_KEY::BACKGROUND_INDEX_BY_LEVEL, "backgroundIndexByLevel");
    EXPECT_STREQ(StorageController::STORAGE_KEY::DIAMOND_AMOUNT, "diamondAmount");
}

TEST_F(StorageControllerTest, EachSaveLandsUnderItsExactKey) {
    struct Case {
        const char* key;
        std::function<void()> save;
    };
    // The stage number follows the prefix directly, so stage 7 gives blockByLevelType7. Items have
    // no prefix: the item name is the key.
    const Case cases[] = {
        {"blockByLevelType7", [] { StorageController::SaveBlocksType(7, {"", "마왕성"}); }},
        {"blockByLevelText12", [] { StorageController::SaveBlocksText(12, {"3", "9"}); }},
        {"backgroundIndexByLevel3", [] { StorageController::SaveBackgroundImageIndex(3, 2); }},
        {"diamondAmount", [] { StorageController::SaveDiamondAmount(40); }},
        {"GOLD_MINE", [] { StorageController::SaveItemAmount("GOLD_MINE", 1); }},
        {"EXPLOSIVE_WAREHOUSE", [] { StorageController::SaveItemAmount("EXPLOSIVE_WAREHOUSE", 2); }},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so a key written by an earlier one cannot make a later
        // check pass.
        Services::InstallDefaults();
        c.save();
        EXPECT_TRUE(Services::Saves().Exists(c.key)) << c.key;
        EXPECT_TRUE(StorageController::IsKeyExists(c.key)) << c.key;
    }
}

// A missing number reads as 0 and a missing list as empty. A load therefore cannot tell a missing
// value from a saved zero; only the existence checks can.
TEST_F(StorageControllerTest, AFirstStartReadsDefaults) {
    EXPECT_FALSE(StorageController::IsBlocksSaved(1));
    EXPECT_FALSE(StorageController::IsBackgroundImageIndexSaved(1));
    EXPECT_FALSE(StorageController::IsKeyExists("GOLD_MINE"));
    EXPECT_EQ(StorageController::LoadDiamondAmount(), 0);
    EXPECT_EQ(StorageController::LoadItemAmount("GOLD_MINE"), 0);
    EXPECT_EQ(StorageController::LoadBackgroundImageIndex(4), 0);
    EXPECT_EQ(StorageController::LoadBlocksType(4), List{});
    EXPECT_EQ(StorageController::LoadBlocksText(4), List{});
}

TEST_F(StorageControllerTest, ABoardComesBackAsSavedAndStagesStayApart) {
    // Empty entries hold their place, so the type at each position still matches the text at the
    // same position after loading.
    List types = {"", "광산", "", "", "던전", "", "", "", "", "", "", "", "", "", "", "마왕성"};
    List texts = {"5", "12", "7", "9", "3", "15", "8", "11", "6", "4", "10", "13", "2", "14", "16", "30"};
    StorageController::SaveBlocksType(3, types);
    StorageController::SaveBlocksText(3, texts);
    // The key of stage 3 is the beginning of the key of stage 30, so a lookup by prefix would mix
    // the two boards.
    StorageController::SaveBlocksType(30, {"마왕성"});
    StorageController::SaveBackgroundImageIndex(3, 1);

    EXPECT_TRUE(StorageController::IsBlocksSaved(3));
    EXPECT_EQ(StorageController::LoadBlocksType(3), types);
    EXPECT_EQ(StorageController::LoadBlocksText(3), texts);
    EXPECT_EQ(StorageController::LoadBlocksType(30), List{"마왕성"});
    EXPECT_TRUE(StorageController::IsBackgroundImageIndexSaved(3));
    EXPECT_FALSE(StorageController::IsBackgroundImageIndexSaved(30));
    EXPECT_EQ(StorageController::LoadBackgroundImageIndex(3), 1);
}

TEST_F(StorageControllerTest, BlocksCountAsSavedByTheirTypesAlone) {
    StorageController::SaveBlocksText(5, {"1"});
    EXPECT_FALSE(StorageController::IsBlocksSaved(5));
    // A list with one empty type is enough, since the presence of the key counts and not its
    // content.
    StorageController::SaveBlocksType(5, {""});
    EXPECT_TRUE(StorageController::IsBlocksSaved(5));
    StorageController::DeleteBlocksText(5);
    EXPECT_TRUE(StorageController::IsBlocksSaved(5));
    EXPECT_FALSE(StorageController::IsKeyExists("blockByLevelText5"));
}

TEST_F(StorageControllerTest, AmountsRoundTripAndReplace) {
    StorageController::SaveDiamondAmount(15);
    // Zero is stored like any other amount: it replaces the 15 and the key stays.
    StorageController::SaveDiamondAmount(0);
    StorageController::SaveItemAmount("EXPLOSIVE_WAREHOUSE", 3);
    EXPECT_EQ(StorageController::LoadDiamondAmount(), 0);
    EXPECT_TRUE(StorageController::IsKeyExists("diamondAmount"));
    EXPECT_EQ(StorageController::LoadItemAmount("EXPLOSIVE_WAREHOUSE"), 3);
    EXPECT_EQ(StorageController::LoadItemAmount("GOLD_MINE"), 0);
}

TEST_F(StorageControllerTest, ASavedBoardOutlivesTheRun) {
    TempDirectory directory;
    Services::OpenDataDirectory(directory.Path());
    StorageController::SaveBlocksType(3, {"", "유물", "마왕성"});
    StorageController::SaveDiamondAmount(25);
    // Dropping the open store stands for the end of the run, so the loads below can only be
    // answered from the directory.
    Services::InstallDefaults();
    Services::OpenDataDirectory(directory.Path());
    EXPECT_TRUE(StorageController::IsBlocksSaved(3));
    // The extra parentheses keep the commas of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(StorageController::LoadBlocksType(3), (List{"", "유물", "마왕성"}));
    EXPECT_EQ(StorageController::LoadDiamondAmount(), 25);
}

} // namespace
