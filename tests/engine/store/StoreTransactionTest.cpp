// Values that belong together: both stores commit them together or not at all, in memory as in the database.
#include "engine/store/StoreTransaction.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/MemorySaveStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/SqliteSaveStore.h"
#include "tests/engine/store/FaultyDisk.h"
#include "tests/engine/store/TempDirectory.h"

namespace engine {
namespace {

using List = std::vector<std::string>;

enum class Backend { MEMORY, SQLITE };

// What a purchase and a board touch, as the stores show it.
struct Wallet {
    int32_t hearts = 0;
    std::optional<int32_t> target;
    std::optional<int32_t> diamonds;
    std::optional<List> board;
    bool operator==(const Wallet&) const = default;
};

void PrintTo(const Wallet& wallet, std::ostream* out) {
    *out << "hearts " << wallet.hearts << ", target " << testing::PrintToString(wallet.target) << ", diamonds "
         << testing::PrintToString(wallet.diamonds) << ", board " << testing::PrintToString(wallet.board);
}

Wallet WalletIn(const PreferenceStore& preferences, const SaveStore& saves) {
    Wallet wallet;
    wallet.hearts = preferences.GetInt("HeartAmount", 5);
    if (preferences.HasKey("HeartTargetTimeStamp")) wallet.target = preferences.GetInt("HeartTargetTimeStamp");
    if (saves.Exists("diamondAmount")) wallet.diamonds = saves.LoadInt("diamondAmount");
    if (saves.Exists("blockByLevelType3")) wallet.board = saves.LoadList("blockByLevelType3");
    return wallet;
}

const Wallet BEFORE{3, 1767225900, 170, std::nullopt};
const Wallet AFTER{53, std::nullopt, 50, List{"", "마왕성"}};

class StoreTransactionTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        Services::InstallDefaults();
        Open();
        preferences->SetInt("HeartAmount", BEFORE.hearts);
        preferences->SetInt("HeartTargetTimeStamp", *BEFORE.target);
        saves->SaveInt("diamondAmount", *BEFORE.diamonds);
    }

    void Open() {
        if (GetParam() == Backend::MEMORY) {
            if (!preferences) {
                preferences = std::make_unique<MemoryPreferenceStore>();
                saves = std::make_unique<MemorySaveStore>();
            }
            return;
        }
        saves.reset();
        preferences.reset();
        database.reset();
        database = SqliteDatabase::Open(directory.Path() / SqliteDatabase::FILE_NAME);
        ASSERT_NE(database, nullptr);
        preferences = std::make_unique<SqlitePreferenceStore>(database);
        saves = std::make_unique<SqliteSaveStore>(database);
    }

    // The purchase and the board of AFTER, every kind of write, across both stores.
    void WriteAfter() const {
        preferences->SetInt("HeartAmount", AFTER.hearts);
        preferences->DeleteKey("HeartTargetTimeStamp");
        saves->SaveInt("diamondAmount", *AFTER.diamonds);
        saves->SaveList("blockByLevelType3", *AFTER.board);
    }

    [[nodiscard]] Wallet Seen() const { return WalletIn(*preferences, *saves); }
    // What the next run finds: the file reopened (the memory stores are their own next run).
    [[nodiscard]] Wallet Kept() {
        Open();
        return Seen();
    }

    TempDirectory directory;
    std::shared_ptr<SqliteDatabase> database;
    std::unique_ptr<PreferenceStore> preferences;
    std::unique_ptr<SaveStore> saves;
};

TEST_P(StoreTransactionTest, ACommitSavesEveryValueOfBothStores) {
    {
        StoreTransaction transaction(*preferences, *saves);
        WriteAfter();
        EXPECT_EQ(Seen(), AFTER) << "the transaction reads its own writes";
        EXPECT_TRUE(transaction.Commit());
    }
    EXPECT_EQ(Seen(), AFTER);
    EXPECT_EQ(Kept(), AFTER);
}

TEST_P(StoreTransactionTest, ATransactionLeftWithoutCommitPutsEveryValueBack) {
    {
        StoreTransaction transaction(*preferences, *saves);
        WriteAfter();
    }
    EXPECT_EQ(Seen(), BEFORE);
    EXPECT_EQ(Kept(), BEFORE);
}

// A save made of smaller saves, each of them a transaction of its own: only the outermost one commits.
TEST_P(StoreTransactionTest, NestedTransactionsCommitWithTheOutermost) {
    {
        StoreTransaction outer(*preferences, *saves);
        {
            StoreTransaction inner(*preferences, *saves);
            preferences->SetInt("HeartAmount", AFTER.hearts);
            preferences->DeleteKey("HeartTargetTimeStamp");
            EXPECT_TRUE(inner.Commit());
        }
        saves->SaveInt("diamondAmount", *AFTER.diamonds);
        saves->SaveList("blockByLevelType3", *AFTER.board);
        // the outer one is dropped: the inner one's commit counts for nothing
    }
    EXPECT_EQ(Seen(), BEFORE);
    EXPECT_EQ(Kept(), BEFORE);

    {
        StoreTransaction outer(*preferences, *saves);
        {
            StoreTransaction inner(*preferences, *saves);
            WriteAfter();
            // dropped inside: the outer one cannot commit it any more
        }
        EXPECT_FALSE(outer.Commit());
    }
    EXPECT_EQ(Seen(), BEFORE);
    EXPECT_EQ(Kept(), BEFORE);
}

INSTANTIATE_TEST_SUITE_P(Backends, StoreTransactionTest, testing::Values(Backend::MEMORY, Backend::SQLITE),
                         [](const testing::TestParamInfo<Backend>& info) {
                             return info.param == Backend::MEMORY ? "Memory" : "Sqlite";
                         });

class SqliteTransactionTest : public StoreTransactionTest {};

// A disk that fails as the purchase is saved (full since start-up, or the game killed at that commit): the file
// keeps every value as it was, never the diamonds taken without the hearts given, and the run reads back what
// it wrote, as it does any write the disk refused.
TEST_P(SqliteTransactionTest, ACommitTheDiskRefusesSavesNoneAndTheRunKeepsWhatItWrote) {
    struct Case {
        const char* what;
        void (*breakDisk)(FaultyDisk&);
    };
    const Case cases[] = {
        {"every write fails", [](FaultyDisk& disk) { disk.FailWrites(); }},
        {"killed at the commit", [](FaultyDisk& disk) { disk.FailWritesFromCommit(disk.Commits() + 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        std::optional<FaultyDisk> disk;
        disk.emplace(FaultyDisk::Call::WRITE, SQLITE_FULL);
        Open();
        c.breakDisk(*disk);
        Log::ClearCapture();
        {
            StoreTransaction transaction(*preferences, *saves);
            WriteAfter();
            EXPECT_FALSE(transaction.Commit());
        }
        EXPECT_GT(disk->Hits(), 0);
        EXPECT_FALSE(Log::Lines().empty()) << "a refused commit says so";
        EXPECT_EQ(Seen(), AFTER) << "held for the rest of the run";
        saves.reset();
        preferences.reset();
        database.reset();
        disk.reset();
        EXPECT_EQ(Kept(), BEFORE);
        TearDown();
    }
}

// Outside a transaction each write is its own commit: a refused one is held for the run, and a later write of
// the same key that reaches the file makes the file's value the one again.
TEST_P(SqliteTransactionTest, ASingleWriteTheDiskRefusesIsHeldUntilAWriteSucceeds) {
    std::optional<FaultyDisk> disk;
    disk.emplace(FaultyDisk::Call::WRITE, SQLITE_FULL);
    Open();
    disk->FailWrites();
    EXPECT_FALSE(preferences->SetInt("HeartAmount", 4));
    preferences->DeleteKey("HeartTargetTimeStamp");
    EXPECT_FALSE(saves->SaveInt("blockByLevelType3", 9));
    EXPECT_EQ(preferences->GetInt("HeartAmount"), 4);
    EXPECT_FALSE(preferences->HasKey("HeartTargetTimeStamp"));
    EXPECT_EQ(saves->LoadInt("blockByLevelType3"), 9);
    EXPECT_FALSE(saves->HoldsList("blockByLevelType3"));
    saves.reset();
    preferences.reset();
    database.reset();
    disk.reset();
    Open();
    EXPECT_EQ(Seen(), BEFORE) << "nothing refused reached the file";
    ASSERT_TRUE(preferences->SetInt("HeartAmount", 2));
    EXPECT_EQ(Kept().hearts, 2);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SqliteTransactionTest, testing::Values(Backend::SQLITE),
                         [](const testing::TestParamInfo<Backend>&) { return "Sqlite"; });

TEST(MemoryTransactionOfARunOnly, ItsValuesAreKeptButNotSaved) {
    MemoryPreferenceStore preferences({{"HeartAmount", 3}}, MemoryPreferenceStore::Writes::THIS_RUN_ONLY);
    MemorySaveStore saves({{"diamondAmount", 170}}, MemorySaveStore::Writes::THIS_RUN_ONLY);
    StoreTransaction transaction(preferences, saves);
    preferences.SetInt("HeartAmount", 53);
    saves.SaveInt("diamondAmount", 50);
    EXPECT_FALSE(transaction.Commit());
    EXPECT_EQ(preferences.GetInt("HeartAmount"), 53);
    EXPECT_EQ(saves.LoadInt("diamondAmount"), 50);
}

} // namespace
} // namespace engine
