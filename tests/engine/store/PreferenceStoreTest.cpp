/*
 * Holds the in-memory and the SQLite preference store to the same expectations, so that either can
 * stand behind the PreferenceStore interface. SetUp builds the store the parameter asks for, and
 * the parameterized bodies reach it through the base class pointer, so each body runs once per
 * backend. Log lines are static state: the test that looks for a refusal clears the capture just
 * before the read that should log it.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "tests/engine/store/TempDirectory.h"

namespace engine {
namespace {

enum class Backend { MEMORY, SQLITE };

class PreferenceStoreTest : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        Services::InstallDefaults();
        if (GetParam() == Backend::SQLITE) {
            database = SqliteDatabase::Open(directory.Path() / SqliteDatabase::FILE_NAME);
            // A fatal failure in SetUp keeps the test body from running, so no body meets a null
            // store.
            ASSERT_NE(database, nullptr);
            store = std::make_unique<SqlitePreferenceStore>(database);
        } else {
            store = std::make_unique<MemoryPreferenceStore>();
        }
    }

    // Members are destroyed in reverse order: the store, then the database, and the directory
    // last, after the file in it has been let go.
    TempDirectory directory;
    std::shared_ptr<SqliteDatabase> database;
    std::unique_ptr<PreferenceStore> store;
};

TEST_P(PreferenceStoreTest, MissingKeyReadsAsTheCallersDefault) {
    EXPECT_FALSE(store->HasKey("HeartAmount"));
    EXPECT_EQ(store->GetInt("HeartAmount"), 0);
    EXPECT_EQ(store->GetInt("HeartAmount", 5), 5);
    EXPECT_TRUE(Log::Lines().empty()) << "a missing preference is normal, not worth a log line";
}

TEST_P(PreferenceStoreTest, RoundTripsAndReplacesValues) {
    for (int32_t value : {0, 1, -999, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()}) {
        store->SetInt("effectSound", value);
        EXPECT_TRUE(store->HasKey("effectSound"));
        // 42 is none of the values written, so a lost write would show up as the default.
        EXPECT_EQ(store->GetInt("effectSound", 42), value);
    }
}

// Time stamps past January 2038 need more than 32 bits; the 32-bit reads of the same key refuse them rather
// than cut them.
TEST_P(PreferenceStoreTest, SixtyFourBitValuesRoundTripAndThirtyTwoBitReadsRefuseThem) {
    // Widened before 1 is added, the sum is 2147483648, the first value past the 32-bit range, and
    // nothing overflows.
    for (int64_t value :
         {int64_t{0}, int64_t{-5}, int64_t{std::numeric_limits<int32_t>::max()} + 1, int64_t{4102444800},
          std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()}) {
        EXPECT_TRUE(store->SetInt64("HeartTargetTimeStamp", value));
        EXPECT_EQ(store->GetInt64("HeartTargetTimeStamp", 7), value);
    }
    Log::ClearCapture();
    // The loop left the largest 64-bit value under the key, so this read has to give back the
    // caller's 7.
    EXPECT_EQ(store->GetInt("HeartTargetTimeStamp", 7), 7);
    EXPECT_TRUE(Log::Contains("\"HeartTargetTimeStamp\" does not hold a 32-bit integer"));
    // what a 32-bit write left reads the same either way
    store->SetInt("RewardTargetTimeStamp", std::numeric_limits<int32_t>::min());
    // The sign must survive the widening: -2147483648, not 2147483648.
    EXPECT_EQ(store->GetInt64("RewardTargetTimeStamp"), std::numeric_limits<int32_t>::min());
    EXPECT_EQ(store->GetInt64("neverWritten", 9), 9);
}

TEST_P(PreferenceStoreTest, KeysAreExactAndCaseSensitive) {
    store->SetInt("Level 7", 1);
    store->SetInt("LevelStar 7", 3);
    store->SetInt("마왕성", -1);
    // Near misses that a comparison ignoring case, trimming spaces or matching prefixes would take
    // for a stored key.
    for (const char* other : {"level 7", "Level 70", "Level7", "Level 7 ", "LevelStar 70", ""}) {
        EXPECT_FALSE(store->HasKey(other)) << other;
    }
    EXPECT_EQ(store->GetInt("Level 7"), 1);
    EXPECT_EQ(store->GetInt("LevelStar 7"), 3);
    EXPECT_EQ(store->GetInt("마왕성"), -1);
}

TEST_P(PreferenceStoreTest, DeleteRemovesOnlyThatKey) {
    store->SetInt("currentLevelNumber", 4);
    store->SetInt("LevelCycled", 1);
    store->DeleteKey("currentLevelNumber");
    store->DeleteKey("neverWritten");
    EXPECT_FALSE(store->HasKey("currentLevelNumber"));
    EXPECT_EQ(store->GetInt("currentLevelNumber"), 0);
    EXPECT_EQ(store->GetInt("LevelCycled"), 1);
    store->SetInt("currentLevelNumber", 5);
    EXPECT_EQ(store->GetInt("currentLevelNumber"), 5);
}

TEST_P(PreferenceStoreTest, AWriteSaysItWasSaved) {
    EXPECT_TRUE(store->SetInt("HeartAmount", 3));
    EXPECT_TRUE(store->Flush());
}

TEST(MemoryPreferenceStoreOfARunOnly, ItsWritesAreKeptButNotSaved) {
    MemoryPreferenceStore store({{"HeartAmount", 2}}, MemoryPreferenceStore::Writes::THIS_RUN_ONLY);
    EXPECT_FALSE(store.SetInt("HeartAmount", 4));
    EXPECT_FALSE(store.Flush());
    EXPECT_EQ(store.GetInt("HeartAmount"), 4);
}

TEST_P(PreferenceStoreTest, FlushKeepsValues) {
    store->SetInt("HeartAmount", 3);
    EXPECT_TRUE(store->Flush());
    EXPECT_EQ(store->GetInt("HeartAmount"), 3);
}

INSTANTIATE_TEST_SUITE_P(Backends, PreferenceStoreTest, testing::Values(Backend::MEMORY, Backend::SQLITE),
                         [](const testing::TestParamInfo<Backend>& info) {
                             // The name becomes part of the test's name, where gtest accepts
                             // letters, digits and underscores and wants no duplicates.
                             return info.param == Backend::MEMORY ? "Memory" : "Sqlite";
                         });

} // namespace
} // namespace engine
