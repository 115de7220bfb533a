/*
 * Checks the set of services the engine hands out through static calls: what the defaults answer,
 * that installing them again wipes every change, and what opening a data directory adds. Tests
 * change services through their accessors, then install the defaults or open a directory to end
 * one run and begin the next. The services are shared by the whole process, so the fixture
 * installs the defaults both before and after each test.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/services/Ads.h"
#include "engine/services/Analytics.h"
#include "engine/services/FakeClock.h"
#include "engine/services/FakeReachability.h"
#include "engine/services/FileAnalytics.h"
#include "engine/services/Log.h"
#include "engine/services/Reachability.h"
#include "engine/services/Services.h"
#include "engine/services/TimeCheck.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SaveStore.h"
#include "engine/store/SqliteDatabase.h"
#include "tests/engine/store/TempDirectory.h"

namespace engine {
namespace {

class ServicesTest : public testing::Test {
protected:
    void SetUp() override { Services::InstallDefaults(); }
    // Runs before the temporary directory is destroyed, so the services have left its files by
    // then.
    void TearDown() override { Services::InstallDefaults(); }

    TempDirectory directory;
};

TEST_F(ServicesTest, DefaultsAreTheDevicesAScriptStartsWith) {
    EXPECT_EQ(Services::Clock().NowSeconds(), 1767225600);
    EXPECT_TRUE(Services::Reachability().IsReachable());
    EXPECT_FALSE(Services::Ads().IsReady("rewardedVideo"));
    // Left empty until the callback runs, so a check that never answers is told apart from one
    // that answers false. The answer must have come by the time of one poll.
    std::optional<bool> answer;
    Services::TimeCheck().Check([&](bool trusted) { answer = trusted; });
    Services::Poll();
    EXPECT_EQ(answer, false);
    EXPECT_FALSE(Services::Preferences().HasKey("HeartAmount"));
    EXPECT_FALSE(Services::Saves().Exists("diamondAmount"));
}

TEST_F(ServicesTest, InstallDefaultsStartsEveryServiceAfresh) {
    // The casts are to references, so they throw and fail the test if a default is no longer the
    // fake. Every service is moved off its default here, or the checks after the reinstall would
    // prove nothing.
    dynamic_cast<FakeClock&>(Services::Clock()).Set(5);
    dynamic_cast<FakeReachability&>(Services::Reachability()).Set(false);
    Services::Preferences().SetInt("HeartAmount", 1);
    Services::Saves().SaveInt("diamondAmount", 9);
    Services::Analytics().Log("levelStart");
    Log::Info("old line");

    Services::InstallDefaults();

    EXPECT_EQ(Services::Clock().NowSeconds(), FakeClock::DEFAULT_START);
    EXPECT_TRUE(Services::Reachability().IsReachable());
    EXPECT_FALSE(Services::Preferences().HasKey("HeartAmount"));
    EXPECT_FALSE(Services::Saves().Exists("diamondAmount"));
    EXPECT_TRUE(Services::Analytics().Lines().empty());
    EXPECT_TRUE(Log::Lines().empty());
}

TEST_F(ServicesTest, TheDataDirectoryKeepsProgressEventsAndLog) {
    Services::OpenDataDirectory(directory.Path());
    Services::Preferences().SetInt("HeartAmount", 2);
    // The empty first entry has to survive storage as an entry of its own.
    Services::Saves().SaveList("blockByLevelType5", {"", "용병", "마왕성"});
    Services::Analytics().Log("levelStart", {{"level", "5"}});
    Log::Info("written to the file");
    // Ends the first run, so the files are read below, and the directory opened again, with
    // nothing of that run left in memory.
    Services::InstallDefaults();

    EXPECT_TRUE(std::filesystem::exists(directory.Path() / SqliteDatabase::FILE_NAME));
    EXPECT_NE(TempDirectory::ReadFile(directory.Path() / FileAnalytics::FILE_NAME).find("\"levelStart\""),
              std::string::npos);
    EXPECT_NE(TempDirectory::ReadFile(directory.Path() / Log::FILE_NAME).find("written to the file"),
              std::string::npos);

    Services::OpenDataDirectory(directory.Path());
    // The fallback 5 differs from the stored 2, so a lost value would show.
    EXPECT_EQ(Services::Preferences().GetInt("HeartAmount", 5), 2);
    EXPECT_EQ(Services::Saves().LoadList("blockByLevelType5"), (std::vector<std::string>{"", "용병", "마왕성"}));
    EXPECT_TRUE(Services::Analytics().Lines().empty()) << "only this run's events are kept in memory";
}

TEST_F(ServicesTest, AnUnusableDataDirectoryFallsBackToMemory) {
    std::filesystem::path blocked = directory.Path() / "blocked";
    // A plain file takes the path, so no directory can be made or opened there.
    TempDirectory::WriteFile(blocked, "a file where the folder should be");
    Services::OpenDataDirectory(blocked);
    EXPECT_TRUE(Log::Contains("memory only"));
    // kept for the run, and never said to be saved
    EXPECT_FALSE(Services::Preferences().SetInt("HeartAmount", 3));
    EXPECT_EQ(Services::Preferences().GetInt("HeartAmount"), 3);
    EXPECT_FALSE(Services::Saves().SaveInt("diamondAmount", 4));
    EXPECT_EQ(Services::Saves().LoadInt("diamondAmount"), 4);
    EXPECT_FALSE(Services::Saves().Flush());
    // The fallback must leave the file in the way as it was.
    EXPECT_EQ(TempDirectory::ReadFile(blocked), "a file where the folder should be");
}

} // namespace
} // namespace engine
