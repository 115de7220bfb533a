/*
 * Checks that the in-memory and the SQLite save store keep integers and lists of texts alike,
 * including what they log when a key is missing or holds the other type. The parameterized tests
 * use a store that SetUp builds for the backend, through the SaveStore interface. The plain tests
 * build their own objects: a memory store whose writes count as unsaved, a SQLite store on a disk
 * that has filled up, and the byte encoding of lists by itself.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/MemorySaveStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqliteSaveStore.h"
#include "tests/engine/store/SmallFileSystem.h"
#include "tests/engine/store/TempDirectory.h"

namespace engine {
namespace {

using List = std::vector<std::string>;

enum class Backend { MEMORY, SQLITE };

class SaveStoreTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        Services::InstallDefaults();
        if (GetParam() == Backend::SQLITE) {
            database = SqliteDatabase::Open(directory.Path() / SqliteDatabase::FILE_NAME);
            // Stops the test here when the file cannot be opened; otherwise the body would use a
            // null store.
            ASSERT_NE(database, nullptr);
            store = std::make_unique<SqliteSaveStore>(database);
        } else {
            store = std::make_unique<MemorySaveStore>();
        }
    }

    // The number of log lines the call wrote.
    template <typename Call>
    static size_t LinesLoggedBy(Call call) {
        // Counts by difference instead of clearing the capture, so earlier lines stay there for a
        // later Log::Contains.
        size_t before = Log::Lines().size();
        call();
        return Log::Lines().size() - before;
    }

    // Declared first so that it is destroyed last, after the store and the database that use the
    // file in it.
    TempDirectory directory;
    std::shared_ptr<SqliteDatabase> database;
    std::unique_ptr<SaveStore> store;
};

TEST_P(SaveStoreTest, IntegersRoundTrip) {
    for (int32_t value : {0, 7, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        store->SaveInt("diamondAmount", value);
        EXPECT_TRUE(store->Exists("diamondAmount"));
        EXPECT_EQ(store->LoadInt("diamondAmount"), value);
    }
}

TEST_P(SaveStoreTest, AWriteSaysItWasSaved) {
    EXPECT_TRUE(store->SaveInt("diamondAmount", 15));
    EXPECT_TRUE(store->SaveList("blockByLevelType3", {"", "광산"}));
    EXPECT_TRUE(store->Flush());
}

TEST_P(SaveStoreTest, ListsKeepEveryTextAndTheirOrder) {
    List board(64, "");
    board.back() = "마왕성";
    board[9] = "광산";
    // An empty list and a list of one empty text must stay apart. The text with a zero byte is
    // built with its length, 3, since a plain literal would end at that byte. The text of 100000
    // bytes is longer than a 16-bit length could tell (65535).
    const List cases[] = {
        {},
        {""},
        {"", "", ""},
        {"", "광산", "", "마왕성"},
        {"12", "7", "31", "4"},
        {std::string("a\0b", 3), "\n", "|", "\"quoted\""},
        {std::string(100000, 'x'), ""},
        board,
    };
    for (const List& list : cases) {
        // One key serves all cases, so a short list saved after a long one also shows that no old
        // entries are left behind.
        store->SaveList("blockByLevelType3", list);
        // The loaded value is an optional: for the empty list a missing result would not compare
        // equal.
        EXPECT_EQ(store->LoadList("blockByLevelType3"), list) << "a list of " << list.size();
    }
}

TEST_P(SaveStoreTest, SavingReplacesWhateverTypeWasThere) {
    store->SaveInt("GOLD_MINE", 2);
    // The key changes type in both directions, so neither kind of value may linger and be found by
    // the other's load.
    store->SaveList("GOLD_MINE", {"a", ""});
    EXPECT_EQ(store->LoadList("GOLD_MINE"), (List{"a", ""}));
    store->SaveInt("GOLD_MINE", 5);
    EXPECT_EQ(store->LoadInt("GOLD_MINE"), 5);
}

TEST_P(SaveStoreTest, LoadingAMissingKeyLogsOneLineAndGivesNothing) {
    EXPECT_FALSE(store->Exists("diamondAmount"));
    // A missing key has to give nullopt rather than 0, which is a valid saved amount, and exactly
    // one line.
    EXPECT_EQ(LinesLoggedBy([&] { EXPECT_EQ(store->LoadInt("diamondAmount"), std::nullopt); }), 1u);
    EXPECT_EQ(LinesLoggedBy([&] { EXPECT_EQ(store->LoadList("blockByLevelType1"), std::nullopt); }), 1u);
    EXPECT_TRUE(Log::Contains("diamondAmount"));
    EXPECT_TRUE(Log::Contains("blockByLevelType1"));
}

TEST_P(SaveStoreTest, LoadingTheOtherTypeLogsOneLineAndKeepsTheValue) {
    store->SaveInt("backgroundIndexByLevel2", 1);
    store->SaveList("blockByLevelText2", {"3", "4"});
    EXPECT_EQ(LinesLoggedBy([&] { EXPECT_EQ(store->LoadList("backgroundIndexByLevel2"), std::nullopt); }), 1u);
    EXPECT_EQ(LinesLoggedBy([&] { EXPECT_EQ(store->LoadInt("blockByLevelText2"), std::nullopt); }), 1u);
    // The refused loads above must not have converted or removed what was stored.
    EXPECT_EQ(store->LoadInt("backgroundIndexByLevel2"), 1);
    EXPECT_EQ(store->LoadList("blockByLevelText2"), (List{"3", "4"}));
}

TEST_P(SaveStoreTest, KeysAreExactAndCaseSensitive) {
    store->SaveInt("blockByLevelType1", 1);
    for (const char* other : {"blockbyleveltype1", "blockByLevelType12", "blockByLevelType 1", ""}) {
        EXPECT_FALSE(store->Exists(other)) << other;
    }
}

TEST_P(SaveStoreTest, DeleteRemovesOnlyThatKey) {
    store->SaveList("blockByLevelType4", {"", "마왕성"});
    store->SaveList("blockByLevelText4", {"5", "9"});
    store->Delete("blockByLevelText4");
    store->Delete("neverWritten");
    EXPECT_FALSE(store->Exists("blockByLevelText4"));
    EXPECT_EQ(store->LoadList("blockByLevelType4"), (List{"", "마왕성"}));
}

INSTANTIATE_TEST_SUITE_P(Backends, SaveStoreTest, testing::Values(Backend::MEMORY, Backend::SQLITE),
                         [](const testing::TestParamInfo<Backend>& info) {
                             // Gives readable test names, such as the suffix Sqlite instead of an
                             // index.
                             return info.param == Backend::MEMORY ? "Memory" : "Sqlite";
                         });

// A run that keeps its changes in memory only (its database could not be written) says that nothing it
// writes is saved, and still shows what it wrote.
TEST(MemorySaveStoreOfARunOnly, ItsWritesAreKeptButNotSaved) {
    MemorySaveStore store({{"diamondAmount", 77}}, MemorySaveStore::Writes::THIS_RUN_ONLY);
    // The starting values passed to the constructor can be read before anything is written.
    EXPECT_EQ(store.LoadInt("diamondAmount"), 77);
    EXPECT_FALSE(store.SaveInt("diamondAmount", 62));
    EXPECT_FALSE(store.SaveList("blockByLevelType3", {"광산"}));
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.LoadInt("diamondAmount"), 62);
}

// A write the disk cannot take says so, and the run goes on with the value written: read back as missing it
// would replay a stage from scratch or hand out a start's defaults. The file never sees it.
TEST(SqliteSaveStoreOnAFullDisk, AWriteTheDiskCannotTakeSaysSoAndIsHeldForTheRun) {
    TempDirectory directory;
    // Mounted before the database is opened, so the file is created inside the small file system.
    // As the later of the two objects it is also unmounted before the directory object goes.
    SmallFileSystem disk(directory.Path());
    if (!disk.WhyNotMounted().empty()) GTEST_SKIP() << "no small file system to fill up: " << disk.WhyNotMounted();
    Services::InstallDefaults();
    std::filesystem::path file = directory.Path() / SqliteDatabase::FILE_NAME;
    {
        std::shared_ptr<SqliteDatabase> database = SqliteDatabase::Open(file);
        ASSERT_NE(database, nullptr);
        SqliteSaveStore store(database);
        ASSERT_TRUE(store.SaveInt("diamondAmount", 15));
        ASSERT_TRUE(store.Flush());
        // Filled only after a first value is saved and flushed, so the file exists and one good
        // value is in it when the space runs out.
        ASSERT_TRUE(disk.Fill());
        // far more than any page the file has free
        const List board(64, std::string(4096, 'x'));
        // 64 texts of 4096 bytes are 262144 bytes, more than the whole 200 KB file system could
        // hold even without the filler.
        EXPECT_FALSE(store.SaveList("blockByLevelType3", board));
        EXPECT_TRUE(Log::Contains("cannot write save \"blockByLevelType3\""));
        EXPECT_TRUE(store.Exists("blockByLevelType3"));
        EXPECT_TRUE(store.HoldsList("blockByLevelType3"));
        EXPECT_EQ(store.LoadList("blockByLevelType3"), board);
        disk.Empty();
        // The value held for the failed key must not hide the others.
        EXPECT_EQ(store.LoadInt("diamondAmount"), 15);
        // saved once there is room again, and then the file's value is the one
        ASSERT_TRUE(store.SaveList("blockByLevelType3", {"마왕성"}));
        EXPECT_EQ(store.LoadList("blockByLevelType3"), List{"마왕성"});
    }
    std::shared_ptr<SqliteDatabase> reopened = SqliteDatabase::Open(file);
    ASSERT_NE(reopened, nullptr);
    // A new store on a newly opened database holds nothing from the failed write, so this value
    // comes from the file.
    EXPECT_EQ(SqliteSaveStore(reopened).LoadList("blockByLevelType3"), List{"마왕성"});
}

TEST(SqliteSaveStoreListCodec, DamagedBytesAreRefused) {
    // Each entry takes four bytes for its length and then its text: "ab" ends at 4 + 2 = 6, the
    // empty text at 6 + 4 = 10, and the last, nine bytes in UTF-8, at 10 + 4 + 9 = 23.
    std::string good = SqliteSaveStore::EncodeList({"ab", "", "마왕성"});
    ASSERT_EQ(SqliteSaveStore::DecodeList(good), (List{"ab", "", "마왕성"}));
    // No bytes at all are a valid list without entries, which is why the loop below starts at a
    // length of 1.
    EXPECT_EQ(SqliteSaveStore::DecodeList(""), List{});
    // Entries end at bytes 6 ("ab") and 10 (""): only there does a shortened encoding still decode.
    for (size_t length = 1; length < good.size(); ++length) {
        auto decoded = SqliteSaveStore::DecodeList(std::string_view(good).substr(0, length));
        EXPECT_EQ(decoded.has_value(), length == 6 || length == 10) << "cut to " << length << " bytes";
    }
    // The length claims far more text than the three bytes that follow. The literal is split
    // because a, b and c are hex digits and would otherwise be read as part of the \x7f escape.
    EXPECT_EQ(SqliteSaveStore::DecodeList(std::string("\xff\xff\xff\x7f" "abc", 7)), std::nullopt);
}

} // namespace
} // namespace engine
