#include "engine/services/Settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Services::InstallDefaults();
        unsetenv("DICESIEGE_TIME_SERVER");
    }
    void TearDown() override {
        engine::Settings::Clear();
        unsetenv("DICESIEGE_TIME_SERVER");
    }
    void Write(const std::string& text) { std::ofstream(dir / engine::Settings::FILE_NAME) << text; }
    TempDirectory temp;
    const std::filesystem::path& dir = temp.Path();
};

TEST_F(SettingsTest, FileValuesWithFallbacksAndEnvironmentFirst) {
    Write("# device\ntime_server = 127.0.0.1\n time_check_timeout=1.5 \nbroken line\n");
    engine::Settings::Load(dir);
    EXPECT_EQ(engine::Settings::Get("time_server", "x"), "127.0.0.1");
    EXPECT_EQ(engine::Settings::GetNumber("time_check_timeout", 3), 1.5);
    EXPECT_EQ(engine::Settings::Get("missing", "fallback"), "fallback");
    EXPECT_TRUE(engine::Log::Contains("line 4"));
    setenv("DICESIEGE_TIME_SERVER", "time.example", 1);
    EXPECT_EQ(engine::Settings::Get("time_server", "x"), "time.example");
}

TEST_F(SettingsTest, ANonNumberFallsBackWithALine) {
    Write("time_tolerance = soon\n");
    engine::Settings::Load(dir);
    EXPECT_EQ(engine::Settings::GetNumber("time_tolerance", 300), 300);
    EXPECT_TRUE(engine::Log::Contains("time_tolerance"));
}

TEST_F(SettingsTest, NoFileMeansEveryFallback) {
    engine::Settings::Load(dir / "nowhere");
    EXPECT_EQ(engine::Settings::Get("time_server", "pool"), "pool");
}

}  // namespace
