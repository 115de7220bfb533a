/*
 * Checks how settings are read from a key = value file and from environment variables, which win
 * over the file. The fixture writes a file into a temporary directory, the tests load it, and the
 * values are read through the getters or through the clock check built from them. Bad values give
 * the fallback and a log line, so many tests count the warnings as well. The table at the end runs
 * each clock-check setting against the edges of its range.
 */
#include "engine/services/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "engine/services/Log.h"
#include "engine/services/Services.h"
#include "platform/posix/PosixSystem.h"
#include "platform/posix/SntpTimeCheck.h"
#include "tests/engine/store/TempDirectory.h"

namespace {

// Cleared before and after each test, so that neither the caller's shell nor an earlier test can
// override a file value. A test that sets another variable has to add it here.
const char* const ENVIRONMENT[] = {"DICESIEGE_TIME_SERVER", "DICESIEGE_TIME_SERVER_PORT",
                                   "DICESIEGE_TIME_CHECK_TIMEOUT", "DICESIEGE_TIME_TOLERANCE"};

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Also empties the captured log, so the warnings counted later are this test's own.
        engine::Services::InstallDefaults();
        engine::Services::SetSystem(std::make_unique<platform::PosixSystem>());
        for (const char* name : ENVIRONMENT) unsetenv(name);
    }
    void TearDown() override {
        engine::Settings::Clear();
        for (const char* name : ENVIRONMENT) unsetenv(name);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the settings are loaded.
    void Write(const std::string& text) { std::ofstream(dir / engine::Settings::FILE_NAME) << text; }
    static std::vector<std::string> Warnings() {
        std::vector<std::string> lines = engine::Log::Lines();
        // Keeps just the lines the settings wrote, so other log lines don't upset the counts.
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [](const std::string& l) { return l.find("settings:") == std::string::npos; }),
                    lines.end());
        return lines;
    }
    TempDirectory temp;
    // Refers to the directory object above, which therefore has to be declared first.
    const std::filesystem::path& dir = temp.Path();
};

TEST_F(SettingsTest, FileValuesWithFallbacksAndEnvironmentFirst) {
    Write("# device\ntime_server = 127.0.0.1\n time_check_timeout=1.5 \nbroken line\n");
    engine::Settings::Load(dir);
    EXPECT_EQ(engine::Settings::Get("time_server", "x"), "127.0.0.1");
    EXPECT_EQ(engine::Settings::GetNumber("time_check_timeout", 3, 0, 10), 1.5);
    EXPECT_EQ(engine::Settings::Get("missing", "fallback"), "fallback");
    EXPECT_TRUE(engine::Log::Contains("line 4"));
    // Set after loading and still seen, so the environment is looked up at each read and not
    // copied by Load.
    setenv("DICESIEGE_TIME_SERVER", "time.example", 1);
    EXPECT_EQ(engine::Settings::Get("time_server", "x"), "time.example");
}

TEST_F(SettingsTest, ANonNumberFallsBackWithALine) {
    // A value that isn't a number counts as unset, but the log names its key.
    Write("time_tolerance = soon\n");
    engine::Settings::Load(dir);
    EXPECT_EQ(engine::Settings::GetInteger("time_tolerance", 300, 0, 86400), 300);
    EXPECT_TRUE(engine::Log::Contains("time_tolerance"));
}

TEST_F(SettingsTest, NoFileMeansEveryFallback) {
    // A missing folder is no error: every read gives the fallback it was passed.
    engine::Settings::Load(dir / "nowhere");
    EXPECT_EQ(engine::Settings::Get("time_server", "pool"), "pool");
}

TEST_F(SettingsTest, AByteOrderMarkDoesNotHideTheFirstKey) {
    // The three bytes are the UTF-8 byte order mark. Left in, they would become part of the first
    // key and the lookup would give "x". A hex escape takes in every hex digit after it, so a key
    // starting with a to f would need its own string literal here.
    Write("\xEF\xBB\xBFtime_server = 127.0.0.1\ntime_server_port = 8123\n");
    engine::Settings::Load(dir);
    EXPECT_EQ(engine::Settings::Get("time_server", "x"), "127.0.0.1");
    EXPECT_EQ(engine::Settings::Get("time_server_port", "x"), "8123");
    EXPECT_TRUE(Warnings().empty());
}

TEST_F(SettingsTest, UnsetClockCheckSettingsAreTheDefaultsWithoutAWord) {
    engine::Settings::Load(dir);
    // With no file and no variables, each value must be the class's own default, and an unset key
    // is no reason to warn.
    auto check = platform::SntpTimeCheck::FromSettings();
    EXPECT_EQ(check->Server(), platform::SntpTimeCheck::DEFAULT_SERVER);
    EXPECT_EQ(check->Port(), platform::SntpTimeCheck::DEFAULT_PORT);
    EXPECT_DOUBLE_EQ(check->TimeoutSeconds(), platform::SntpTimeCheck::DEFAULT_TIMEOUT_SECONDS);
    EXPECT_EQ(check->ToleranceSeconds(), platform::SntpTimeCheck::DEFAULT_TOLERANCE_SECONDS);
    EXPECT_TRUE(Warnings().empty());
}

// Each clock-check setting is read into its range: a timeout of 0.1 to 60 s, a tolerance of 0 to a day,
// a port of 1 to 65535. Anything else is the default, with one warning naming the key and the value.
struct RangedValue {
    const char* key;
    // The raw text as a user would write it, which the warning has to quote unchanged.
    const char* text;
    bool fromEnvironment;
    // A double holds all three settings, as whole numbers of this size are exact in it.
    double read;
    bool warns;
};

// The fixture already derives from the test base class, so only the parameter interface is added;
// TestWithParam would bring in that base a second time.
class ClockCheckSettingTest : public SettingsTest, public ::testing::WithParamInterface<RangedValue> {};

TEST_P(ClockCheckSettingTest, IsReadIntoItsRange) {
    const RangedValue& c = GetParam();
    std::string env = "DICESIEGE_" + std::string(c.key);
    // The variable is the prefix and the key in capitals: time_tolerance becomes
    // DICESIEGE_TIME_TOLERANCE. The parameter is an unsigned char because toupper is undefined for
    // negative values.
    std::transform(env.begin(), env.end(), env.begin(), [](unsigned char ch) { return std::toupper(ch); });
    if (c.fromEnvironment) {
        setenv(env.c_str(), c.text, 1);
    } else {
        Write(std::string(c.key) + " = " + c.text + "\n");
    }
    engine::Settings::Load(dir);

    auto check = platform::SntpTimeCheck::FromSettings();
    std::string key = c.key;
    // Picks the getter that belongs to the key. Any key not named here is read as the tolerance,
    // so a new setting needs its own branch.
    double read = key == "time_server_port"     ? check->Port()
                  : key == "time_check_timeout" ? check->TimeoutSeconds()
                                                : static_cast<double>(check->ToleranceSeconds());
    EXPECT_DOUBLE_EQ(read, c.read);

    std::vector<std::string> warnings = Warnings();
    // Stops the test on a wrong count, because the first warning is indexed below.
    ASSERT_EQ(warnings.size(), c.warns ? 1u : 0u);
    if (c.warns) {
        // Looks for text such as time_check_timeout = "1e18".
        EXPECT_NE(warnings[0].find(key + " = \"" + c.text + "\""), std::string::npos) << warnings[0];
        // The variable's name must be in the warning when the value came from the environment, and
        // must not be when it came from the file.
        EXPECT_EQ(warnings[0].find(env) != std::string::npos, c.fromEnvironment) << warnings[0];
    }
}

// Both ends of a range are tried with a value just past them: 0.1 and 60 are read while 0.05 and
// 60.5 are refused, and 86400 is read while 86401 is not. nan needs its own rows because every
// comparison with it is false, so a test for too small or too large lets it through. The 20-digit
// tolerance is beyond 64 bits. "3 s" would give 3 either way, so only its warning shows that it
// was refused. An empty value counts as unset and gives no warning.
INSTANTIATE_TEST_SUITE_P(Cases, ClockCheckSettingTest,
                         ::testing::Values(RangedValue{"time_check_timeout", "1e18", false, 3, true},
                                           RangedValue{"time_check_timeout", "1e300", false, 3, true},
                                           RangedValue{"time_check_timeout", "inf", false, 3, true},
                                           RangedValue{"time_check_timeout", "-5", false, 3, true},
                                           RangedValue{"time_check_timeout", "0", false, 3, true},
                                           RangedValue{"time_check_timeout", "nan", false, 3, true},
                                           RangedValue{"time_check_timeout", "0.05", false, 3, true},
                                           RangedValue{"time_check_timeout", "60.5", false, 3, true},
                                           RangedValue{"time_check_timeout", "3 s", false, 3, true},
                                           RangedValue{"time_check_timeout", "1e18", true, 3, true},
                                           RangedValue{"time_check_timeout", "0.1", false, 0.1, false},
                                           RangedValue{"time_check_timeout", "60", false, 60, false},
                                           RangedValue{"time_check_timeout", "1.5", true, 1.5, false},
                                           RangedValue{"time_tolerance", "nan", false, 300, true},
                                           RangedValue{"time_tolerance", "1e300", false, 300, true},
                                           RangedValue{"time_tolerance", "-9223372036854775808", false, 300, true},
                                           RangedValue{"time_tolerance", "99999999999999999999", false, 300, true},
                                           RangedValue{"time_tolerance", "-5", false, 300, true},
                                           RangedValue{"time_tolerance", "86401", false, 300, true},
                                           RangedValue{"time_tolerance", "1.5", false, 300, true},
                                           RangedValue{"time_tolerance", "nan", true, 300, true},
                                           RangedValue{"time_tolerance", "0", false, 0, false},
                                           RangedValue{"time_tolerance", "86400", false, 86400, false},
                                           RangedValue{"time_tolerance", "+60", false, 60, false},
                                           RangedValue{"time_tolerance", "", false, 300, false},
                                           RangedValue{"time_server_port", "nan", false, 123, true},
                                           RangedValue{"time_server_port", "0", false, 123, true},
                                           RangedValue{"time_server_port", "65536", false, 123, true},
                                           RangedValue{"time_server_port", "-1", false, 123, true},
                                           RangedValue{"time_server_port", "123.5", false, 123, true},
                                           RangedValue{"time_server_port", "1", false, 1, false},
                                           RangedValue{"time_server_port", "65535", false, 65535, false},
                                           RangedValue{"time_server_port", "8123", true, 8123, false}));

}  // namespace
