// Hearts on the real map scene, with the game's clock, clock check and network under the test's hand:
// spending, the recharge and its catch-up, grants above 5, the clock check, the network watch, pause
// and resume, and stored values the game could not have written.
#include <sqlite3.h>

#include <limits>
#include <memory>
#include <string>

#include "engine/services/Log.h"
#include "engine/store/MemoryPreferenceStore.h"
#include "engine/store/MemorySaveStore.h"
#include "engine/store/SqliteDatabase.h"
#include "engine/store/SqlitePreferenceStore.h"
#include "engine/store/SqliteSaveStore.h"
#include "progress/RewardController.h"
#include "tests/economy/EconomyTestKit.h"
#include "tests/engine/store/FaultyDisk.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

using Answer = engine::FakeTimeCheck::Answer;
constexpr int32_t START = static_cast<int32_t>(engine::FakeClock::DEFAULT_START); // a whole number of 600 s

class HeartRechargeTest : public EconomyTest {
protected:
    // The map opened with these hearts saved and the next one due at target. A scene holding a heart
    // controller is left first, or its save on the way out would write over them.
    static void ReopenWith(int hearts, int32_t target) {
        Open("Start Screen");
        Prefs().SetInt("HeartAmount", hearts);
        Prefs().SetInt("HeartTargetTimeStamp", target);
        Open("Map System");
    }

    // Tests use the number of matches as well as the text, to show that a problem is logged once
    // and not on every tick.
    static std::vector<std::string> LinesNaming(std::string_view text) {
        std::vector<std::string> found;
        for (const std::string& line : engine::Log::Lines())
            if (line.find(text) != std::string::npos) found.push_back(line);
        return found;
    }
};

TEST_F(HeartRechargeTest, AFirstStartHoldsFiveHeartsAndRechargesNothing) {
    Open("Map System");
    // Two seconds give the timer time to tick, so a recharge wrongly started at 5 hearts would
    // show in the checks below.
    Seconds(2);
    EXPECT_EQ(Hearts(), 5);
    EXPECT_EQ(Target(), 0);
    EXPECT_FALSE(NewHeartController::IsRecharging());
}

TEST_F(HeartRechargeTest, TheFirstTicksGrantWhatFellDueWhileTheAppWasClosed) {
    struct DueCase {
        const char* what;
        int hearts;
        int32_t target;
        int heartsAfter;
        int32_t targetAfter;
    };
    // The hearts due are the seconds late divided by 600, rounded down, plus one, and the target
    // moves by 600 for each of them, less 1. At 1300 s late that is 2 + 1 = 3 hearts and 3 * 600 -
    // 1 = 1799 s. At 3000 s late it is 6 hearts and 3599 s: the count stops at 5, but the target
    // still moves for all six.
    const DueCase cases[] = {
        {"one interval, passed by 1 s", 4, START - 1, 5, START - 1 + 599},
        {"2 hearts, reopened 1300 s after the target", 2, START - 1300, 5, START - 1300 + 1799},
        {"1 heart, 3000 s after: capped at 5, every interval counted", 1, START - 3000, 5, START - 3000 + 3599},
        {"no heart, 700 s after: two", 0, START - 700, 2, START - 700 + 1199},
        {"3 hearts, 10 s after: one", 3, START - 10, 4, START - 10 + 599},
        {"a target never set is already reached", 3, 0, 5, START + 599},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The frames of the previous case moved the clock, so it is put back for the targets to
        // compare exactly.
        Clock().Set(START);
        TimeCheck(Answer::YES);
        ReopenWith(c.hearts, c.target);
        Seconds(1.1f);
        EXPECT_EQ(Hearts(), c.heartsAfter);
        EXPECT_EQ(Target(), c.targetAfter);
        // The tick that grants the fifth heart leaves the recharge running. A later tick finds 5
        // hearts and stops it, so a little more time is needed.
        Seconds(0.5f);
        EXPECT_EQ(NewHeartController::IsRecharging(), c.heartsAfter < 5) << "at 5 the next tick stops";
        EXPECT_EQ(Hearts(), c.heartsAfter) << "nothing more until the new target";
    }
}

TEST_F(HeartRechargeTest, UsingAHeartStartsARechargeThatALaterSpendDoesNotDelay) {
    TimeCheck(Answer::YES);
    Open("Map System");
    // CanUseHeart does more than ask: when it returns true it has also spent the heart. Going from
    // 5 to 4 sets the target 600 s ahead and starts the recharge.
    ASSERT_TRUE(Named("Heart Controller")->GetComponent<NewHeartController>()->CanUseHeart());
    EXPECT_EQ(Hearts(), 4);
    EXPECT_EQ(Target(), START + 600);
    EXPECT_TRUE(NewHeartController::IsRecharging());

    Clock().Set(START + 100);
    NewHeartController::SubtractHeartAmount(1);
    EXPECT_EQ(Target(), START + 600) << "the next heart is not pushed back";

    // 0.6 s of frames brings the clock to 599.6 s, just short of the target at 600. The 2 s that
    // follow pass it, and a single heart falls due.
    Clock().Set(START + 599);
    Seconds(0.6f);
    EXPECT_EQ(Hearts(), 3) << "not before its time";
    Seconds(2);
    EXPECT_EQ(Hearts(), 4);
    EXPECT_EQ(Target(), START + 600 + 599);
}

TEST_F(HeartRechargeTest, TheExampleReopenedAfterTheTargetThenAHeartSpent) {
    TimeCheck(Answer::YES);
    Clock().Set(START + 1300);
    // 1300 s late makes three hearts due, so 2 becomes 5 and the target moves to START + 1799.
    ReopenWith(2, START);
    Seconds(1.1f);
    EXPECT_EQ(Hearts(), 5);
    EXPECT_EQ(Target(), START + 1799);
    Seconds(0.5f);
    EXPECT_FALSE(NewHeartController::IsRecharging());
    NewHeartController::SubtractHeartAmount(1);
    // The recharge had stopped at 5, so this spend sets a new target from the present time and
    // does not keep the old one. No frame runs between the spend and the check, so Now() is the
    // same moment.
    EXPECT_EQ(Target(), Now() + 600);
}

TEST_F(HeartRechargeTest, GrantsAboveFiveAreKeptAndStartNoRecharge) {
    Open("Map System");
    auto* hearts = Named("Heart Controller")->GetComponent<NewHeartController>();
    // Added to the 5 of a first start, and not cut back to 5 as a recharge would be.
    hearts->GetReward(2);
    EXPECT_EQ(Hearts(), 7);
    EXPECT_EQ(ProductController::rewardType, "heart");
    EXPECT_TRUE(engine::Log::Contains("heart:In child.rewardType"));
    EXPECT_EQ(SavedPref("HeartAmount"), 7) << "a grant is saved at once";
    ASSERT_TRUE(hearts->CanUseHeart());
    EXPECT_EQ(Hearts(), 6);
    // 6 is still above 5, so no heart is missing and the spend sets no target. Compare the spend
    // from 5 to 4, which does.
    EXPECT_FALSE(NewHeartController::IsRecharging());
    EXPECT_EQ(Target(), 0);
}

TEST_F(HeartRechargeTest, AClockCheckThatRefusesOrNeverAnswersGrantsNothing) {
    for (Answer answer : {Answer::NO, Answer::NONE}) {
        SCOPED_TRACE(answer == Answer::NO ? "refused" : "never answered");
        engine::Log::ClearCapture();
        TimeCheck(answer);
        // Three hearts are overdue, so 2 would become 5 if the clock were believed. Now() is used
        // because the first pass has already moved the clock.
        ReopenWith(2, Now() - 1300);
        Seconds(3);
        EXPECT_EQ(Hearts(), 2);
        if (answer == Answer::NO) {
            EXPECT_FALSE(NewHeartController::IsRecharging()) << "idle until something restarts it";
            // One line after 3 s shows that a refusal ends the ticking, as otherwise each tick
            // could ask and log again.
            EXPECT_EQ(LinesNaming("device clock").size(), 1u);
        }
        // a restart asks again, and a trusted clock gets the hearts
        TimeCheck(Answer::YES);
        // Pausing and resuming restarts the recharge, also after a refusal has left it idle.
        engine::Engine::Pause();
        engine::Engine::Resume();
        Seconds(1.1f);
        EXPECT_EQ(Hearts(), 5);
    }
}

TEST_F(HeartRechargeTest, OfflineStopsTheRechargeAndBackOnlineItCatchesUp) {
    TimeCheck(Answer::YES);
    ReopenWith(3, START + 300);
    // The target is still 300 s away, so the recharge runs but has nothing to grant yet.
    Frames(1);
    EXPECT_TRUE(NewHeartController::IsRecharging());
    Net(false);
    // The network is watched from frame to frame, so the change takes effect once a frame has run.
    Frames(1);
    EXPECT_FALSE(NewHeartController::IsRecharging());
    // The clock jumps 700 s past the target while offline. Back online that is 1 + 1 = 2 hearts,
    // so 3 becomes 5 and the target moves by 1199 s.
    Clock().Set(START + 1000);
    Seconds(2);
    EXPECT_EQ(Hearts(), 3) << "no heart while offline";
    Net(true);
    Seconds(1.1f);
    EXPECT_EQ(Hearts(), 5);
    EXPECT_EQ(Target(), START + 300 + 1199);
}

TEST_F(HeartRechargeTest, PauseStopsAndSavesBothKeysAndResumeCatchesUp) {
    TimeCheck(Answer::YES);
    ReopenWith(1, START + 600);
    // The spend takes the count to 0 and keeps the target that was loaded, since a recharge was
    // already due then.
    NewHeartController::SubtractHeartAmount(1);
    engine::Engine::Pause();
    EXPECT_EQ(SavedPref("HeartAmount"), 0);
    EXPECT_EQ(SavedPref("HeartTargetTimeStamp"), START + 600);
    EXPECT_FALSE(NewHeartController::IsRecharging());
    // 1300 s past the target, so three hearts are due on resuming. The 2 s of frames below do not
    // reach a fourth interval.
    Clock().Set(START + 1900);
    Seconds(2);
    EXPECT_EQ(Hearts(), 0) << "nothing ticks in the background";
    engine::Engine::Resume();
    Seconds(1.1f);
    EXPECT_EQ(Hearts(), 3);
    EXPECT_EQ(Target(), START + 600 + 1799);
}

// A target far ahead was written under a wrong clock, or is read under one: only a clock the check trusts pulls
// it back, so a clock set back once never brings the hearts early.
TEST_F(HeartRechargeTest, ATargetFarAheadIsPulledBackOnlyUnderATrustedClock) {
    for (Answer answer : {Answer::YES, Answer::NO, Answer::NONE}) {
        SCOPED_TRACE(answer == Answer::YES ? "trusted" : "not trusted");
        Clock().Set(START);
        TimeCheck(answer);
        ReopenWith(2, START + 100000);
        Seconds(1);
        EXPECT_EQ(Target(), answer == Answer::YES ? START + 600 : START + 100000);
        EXPECT_EQ(Hearts(), 2);
    }
}

TEST_F(HeartRechargeTest, AStoredValueTheGameCouldNotHaveWrittenIsRepairedWithOneLine) {
    constexpr int32_t YEAR = 365 * 24 * 3600;
    struct BadCase {
        const char* what;
        int hearts;
        int32_t target;
        int heartsRead;
        int32_t targetRead;
        const char* named; // the key the one log line names; null: nothing logged
    };
    const BadCase cases[] = {
        {"a negative count", -3, START + 100, 0, START + 100, "HeartAmount"},
        {"a negative target", 5, -5, 5, 0, "HeartTargetTimeStamp"},
        // too far ahead, kept: the clock check does not trust the clock
        {"a target a year ahead", 2, START + YEAR, 2, START + YEAR, "HeartTargetTimeStamp"},
        {"a target at the longest wait", 2, START + 600, 2, START + 600, nullptr},
        {"a target one second past it", 2, START + 601, 2, START + 601, "HeartTargetTimeStamp"},
        {"the largest target there is", 4, std::numeric_limits<int32_t>::max(), 4, std::numeric_limits<int32_t>::max(),
         "HeartTargetTimeStamp"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.what);
        Clock().Set(START);
        engine::Log::ClearCapture();
        ReopenWith(c.hearts, c.target);
        EXPECT_EQ(Hearts(), c.heartsRead);
        EXPECT_EQ(Target(), c.targetRead);
        std::vector<std::string> lines = LinesNaming("hearts:");
        ASSERT_EQ(lines.size(), c.named ? 1u : 0u);
        if (c.named) {
            EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
        }
        Seconds(1);
        EXPECT_EQ(Hearts(), c.heartsRead) << "the game plays on";
    }
}

// Both stores in a real database, closed and opened again as a phone does with an app it ended.
class HeartColdStartTest : public HeartRechargeTest {
protected:
    void OpenDatabase() {
        // Memory stores take over first, so that database stores from an earlier call are dropped
        // before the same file is opened again.
        engine::Services::SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
        engine::Services::SetSaves(std::make_unique<engine::MemorySaveStore>());
        std::shared_ptr<engine::SqliteDatabase> database = engine::SqliteDatabase::Open(File());
        ASSERT_NE(database, nullptr);
        // Both stores share one database object, which lives as long as either of them holds it.
        engine::Services::SetPreferences(std::make_unique<engine::SqlitePreferenceStore>(database));
        engine::Services::SetSaves(std::make_unique<engine::SqliteSaveStore>(database));
    }
    // The app ended without another step: nothing but the stores is left.
    void ColdStart() {
        // The reset comes before the new stores are opened, so the old run's objects are gone by
        // then. No pause or quit is sent, so what was not saved earlier is lost.
        engine::Engine::Reset();
        RegisterGameScenes();
        OpenDatabase();
    }
    [[nodiscard]] std::filesystem::path File() const { return directory.Path() / engine::SqliteDatabase::FILE_NAME; }

    // Owned by the fixture, so the database file outlives a ColdStart within one test.
    TempDirectory directory;
};

TEST_F(HeartColdStartTest, HeartsAndDiamondsSurvivePauseAndAColdStart) {
    OpenDatabase();
    Open("Map System");
    auto* hearts = Named("Heart Controller")->GetComponent<NewHeartController>();
    // Two spends take 5 to 3. The first sets the target to START + 600, and the second leaves it
    // there.
    ASSERT_TRUE(hearts->CanUseHeart());
    ASSERT_TRUE(hearts->CanUseHeart());
    Named("Diamond Controller")->GetComponent<DiamondController>()->GetReward(1);
    EXPECT_EQ(ProductController::rewardType, "diamond");
    // This is the save that the cold start relies on, for the hearts as well as the diamond.
    engine::Engine::Pause();

    ColdStart();
    // Before a scene opens, the class-level counts hold their defaults of 5 and 0. The 3 and 1
    // found further down must therefore have come from the database.
    EXPECT_EQ(Hearts(), 5) << "a fresh run";
    EXPECT_EQ(DiamondController::diamondAmount, 0);
    Open("Map System");
    EXPECT_EQ(Hearts(), 3);
    EXPECT_EQ(Target(), START + 600);
    EXPECT_EQ(DiamondController::diamondAmount, 1);
}

// A heart spent, saved with its due time, the game killed at the first or the second commit from there: the next
// start finds the heart spent with its due time, or neither, never the heart back without the recharge.
TEST_F(HeartColdStartTest, AHeartSpentIsSavedWithItsDueTimeOrNotAtAll) {
    for (int killedAt : {1, 2}) {
        SCOPED_TRACE("killed at commit " + std::to_string(killedAt));
        std::filesystem::remove(File());
        {
            FaultyDisk disk(FaultyDisk::Call::WRITE, SQLITE_IOERR_WRITE);
            OpenDatabase();
            Open("Map System");
            ASSERT_TRUE(Named("Heart Controller")->GetComponent<NewHeartController>()->CanUseHeart());
            disk.FailWritesFromCommit(disk.Commits() + killedAt);
            NewHeartController::SaveHearts();
            // what the process held is gone with it; the database closes before the disk under it
            engine::Engine::Reset();
            engine::Services::InstallDefaults();
        }
        OpenDatabase();
        std::pair saved{Prefs().GetInt("HeartAmount", 5), Prefs().GetInt64("HeartTargetTimeStamp", 0)};
        EXPECT_TRUE(saved == std::pair(5, int64_t{0}) || saved == std::pair(4, int64_t{START} + 600))
            << saved.first << " hearts due at " << saved.second;
        engine::Services::InstallDefaults();
        RegisterGameScenes();
    }
}

// Past January 2038 a time stamp no longer fits 32 bits: the timers go on, and their targets are saved whole
// and read back on the next start.
TEST_F(HeartColdStartTest, TheTimersGoOnPastJanuary2038) {
    const int64_t start = int64_t{std::numeric_limits<int32_t>::max()} - 100;
    Clock().Set(start);
    TimeCheck(Answer::YES);
    OpenDatabase();
    Open("Map System");
    ASSERT_TRUE(Named("Heart Controller")->GetComponent<NewHeartController>()->CanUseHeart());
    EXPECT_EQ(Target(), start + 600);
    RewardController::SetRewardTargetTimeStamp();
    EXPECT_EQ(RewardController::GetRewardTargetTimeStamp(), start + 900);
    engine::Engine::Pause();

    ColdStart();
    engine::WorkerTimer::SetDefaultMode(engine::WorkerTimer::Mode::MANUAL);
    AddPlatformFrameHook();
    Open("Map System");
    EXPECT_EQ(Hearts(), 4);
    EXPECT_EQ(Target(), start + 600);
    EXPECT_EQ(RewardController::GetRewardTargetTimeStamp(), start + 900);
    Clock().Set(start + 600);
    Seconds(1.1f);
    EXPECT_EQ(Hearts(), 5);
}

TEST_F(HeartColdStartTest, AStoredNonNumberReadsAsTheDefaultWithOneLine) {
    OpenDatabase();
    Open("Map System");
    // Quitting writes both keys. The UPDATE statements below need those rows, since an UPDATE that
    // matches no row changes nothing and still returns SQLITE_OK.
    engine::Engine::Quit();
    ColdStart();
    // Dropping the database stores lets go of the file before it is edited through a separate
    // SQLite handle.
    engine::Services::SetPreferences(std::make_unique<engine::MemoryPreferenceStore>());
    engine::Services::SetSaves(std::make_unique<engine::MemorySaveStore>());
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(File().c_str(), &handle), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(handle,
                           "UPDATE prefs SET value = 'many' WHERE key = 'HeartAmount';"
                           "UPDATE saves SET value = 'lots' WHERE key = 'diamondAmount';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(handle);
    OpenDatabase();
    // Cleared after the stores are open and before the scene reads them, so the counts below cover
    // the reading of the two bad values.
    engine::Log::ClearCapture();
    Open("Map System");
    EXPECT_EQ(Hearts(), 5);
    EXPECT_EQ(DiamondController::diamondAmount, 0);
    // Each bad value is logged under its own key, once, and the defaults of 5 hearts and 0
    // diamonds take its place.
    EXPECT_EQ(LinesNaming("HeartAmount").size(), 1u);
    EXPECT_EQ(LinesNaming("diamondAmount").size(), 1u);
}

} // namespace
