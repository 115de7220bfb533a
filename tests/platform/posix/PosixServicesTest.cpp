/*
 * Installs the device services on a temporary data directory and checks that they take their
 * settings from that directory and the environment, and keep progress across a second
 * installation. Services, settings and environment are global, so they are put back when a test
 * ends.
 */
#include "platform/posix/PosixServices.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>

#include "engine/services/Ads.h"
#include "engine/services/Clock.h"
#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "engine/services/Settings.h"
#include "engine/services/System.h"
#include "engine/store/PreferenceStore.h"
#include "engine/store/SqliteDatabase.h"
#include "platform/posix/SntpTimeCheck.h"
#include "tests/engine/store/TempDirectory.h"

namespace platform {
namespace {

using engine::Services;

class PosixServicesTest : public testing::Test {
protected:
    void SetUp() override { Services::InstallDefaults(); }
    void TearDown() override {
        unsetenv("DICESIEGE_TIME_SERVER_PORT");
        engine::Settings::Clear();
        Services::InstallDefaults();
    }

    TempDirectory directory;
};

TEST_F(PosixServicesTest, TheDeviceServicesReadTheSettingsAndKeepProgressInTheDataDirectory) {
    // The file and the variable must be in place before Install, as the time check it installs
    // already carries both values.
    TempDirectory::WriteFile(directory.Path() / engine::Settings::FILE_NAME, "time_server = 127.0.0.1\n");
    setenv("DICESIEGE_TIME_SERVER_PORT", "1123", 1);
    PosixServices::Install(directory.Path());

    auto now = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch());
    EXPECT_NEAR(double(Services::Clock().NowSeconds()), double(now.count()), 5);
    // The cast gives null if another kind of time check is installed, and the assertion then stops
    // the test before the pointer is used.
    auto* check = dynamic_cast<SntpTimeCheck*>(&Services::TimeCheck());
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(check->Server(), "127.0.0.1") << "from the data directory's settings";
    EXPECT_EQ(check->Port(), 1123) << "from the environment";
    EXPECT_FALSE(Services::Ads().IsReady("rewardedVideo")) << "no player yet";

    EXPECT_TRUE(Services::Preferences().SetInt("HeartAmount", 2));
    engine::Log::Info("written to the file");
    // Swapping the defaults in takes the device services out of use, so the value read after the
    // second Install must come from the directory and not from memory.
    Services::InstallDefaults();
    EXPECT_TRUE(std::filesystem::exists(directory.Path() / engine::SqliteDatabase::FILE_NAME));
    EXPECT_NE(TempDirectory::ReadFile(directory.Path() / engine::Log::FILE_NAME).find("written to the file"),
              std::string::npos);
    PosixServices::Install(directory.Path());
    EXPECT_EQ(Services::Preferences().GetInt("HeartAmount", 5), 2);
}

} // namespace
} // namespace platform
